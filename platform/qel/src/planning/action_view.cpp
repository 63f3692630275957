#include "qel/planning/action_view.hpp"

#include "core/task_layer.hpp"

namespace qel::planning
{
const std::string& ActionView::get_name() const
{
    return m_layer->domain().actions[m_layer->action(m_action).schema].name;
}

std::vector<std::string> ActionView::get_object_names() const
{
    std::vector<std::string> names;
    for (const auto object : m_layer->action(m_action).objects)
        names.push_back(m_layer->problem().objects[object]);
    return names;
}
}

namespace qel::formalism::planning
{
std::string to_string(const qel::planning::ActionView& action)
{
    std::string text = "(" + action.get_name();
    for (const auto& name : action.get_object_names())
        text += " " + name;
    return text + ")";
}

std::string to_string(const std::pair<qel::planning::ActionView, PlanFormatting>& action) { return to_string(action.first); }
}
