/*
 * Writes ground actions and objects as plan text, with the names looked up through the repository
 * that the view refers to: a schema "move" bound to a and b gives "(move a b)".
 */
#include "qel/planning/action_view.hpp"

namespace qel::formalism::planning
{
std::string to_string(const qel::planning::ActionView& action)
{
    const auto* layer = &action.get_repository();
    const auto binding = action.get_index();
    const auto& schema = Repository::lookup<Action<LiftedTag>>(layer, binding.get_relation());
    // Appended piece by piece: GCC 12 takes `"(" + std::string` for an
    // overlapping copy (-Wrestrict).
    std::string text = "(";
    text += schema.name.str();
    // Objects follow in the order of the binding's row, each after its own blank, so an empty row
    // gives "(name)" with no trailing blank.
    for (const auto object : Repository::lookup_row<Action<LiftedTag>>(layer, binding))
    {
        text += ' ';
        text += Repository::lookup<ObjectSymbol>(layer, object).name.str();
    }
    text += ')';
    return text;
}

std::string to_string(const std::pair<qel::planning::ActionView, PlanFormatting>& action) { return to_string(action.first); }

std::string to_string(const zub::View<zub::Index<ObjectSymbol>, Repository>& object) { return object.get_data().name.str(); }
}
