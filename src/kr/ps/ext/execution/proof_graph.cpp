/*
 * Renders proof-graph labels as one-line text and folds edge labels into the hash that matches
 * their equality.
 */
#include "kr/ps/ext/execution/proof_graph.hpp"

#include "kr/ps/ext/module_text.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "kr/ps/repository.hpp"

namespace talvo::kr::ps::ext
{

std::string label_text(const ModuleProgramProofStateTransition& transition)
{
    return fmt::format("action={} cost={}", qel::formalism::planning::to_string(transition.action), transition.cost);
}

std::string label_text(const ModuleProgramProofEdgeLabel& label)
{
    // An edge need not come from a rule, and the return below dereferences the optional, so the
    // empty case leaves first.
    if (!label.rule.has_value())
    {
        return "rule=<none>";
    }
    return fmt::format("rule={}", label.rule->get_data().symbol.view());
}

template<typename T>
std::string label_text(const ModuleProgramProofVertexLabel<T>& label)
{
    const auto state = get_state(label);
    // The module is read from the innermost frame, so a vertex inside a call names the called
    // module, not the caller's.
    const auto module = get_module(get_call_stack(label.execution_state));
    return fmt::format("state={} module={} initial={} goal={} alive={} unsolvable={}",
                       state.get_index(),
                       get_name(module),
                       label.is_initial,
                       label.is_goal,
                       label.is_alive,
                       label.is_unsolvable);
}

// The template's body is visible only here, so another tag would need its own instantiation.
template std::string label_text(const ModuleProgramProofVertexLabel<qel::GroundTag>&);
template std::string label_text(const ModuleProgramProofVertexLabel<qel::LiftedTag>&);

}

std::uint64_t zub::Hash<talvo::kr::ps::ext::ModuleProgramProofEdgeLabel>::operator()(const talvo::kr::ps::ext::ModuleProgramProofEdgeLabel& label) const noexcept
{
    // Seeded with the member count and folded in identifying_members order; an edge with neither
    // member folds in 0 twice.
    std::uint64_t seed = 2;
    hash_combine(seed, talvo::kr::ps::ext::optional_member_hash(label.state_transition));
    hash_combine(seed, talvo::kr::ps::ext::optional_member_hash(label.rule));
    return seed + hash_golden_ratio;
}
