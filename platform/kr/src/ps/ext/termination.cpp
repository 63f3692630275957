/*
 * Turns modules into the input of the generic termination tests and joins the verdicts of a
 * program's modules with a cycle check on its calls. Both single-module functions hand the result
 * of input_of straight to a test. Both program functions first build the call graph, then run the
 * matching single-module function on each distinct module, and last go through the calls. A
 * program counts as terminating only if its modules all do, its calls all find a callee among its
 * modules, and no call lies on a cycle. Repositories are only read, and nothing is kept from one
 * call to the next.
 */
#include "kr/ps/ext/termination.hpp"

#include "ps/termination_tests.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Structural termination of modules and module programs. A module is tested
// as a sketch is (ps/termination_tests.hpp), over its rule variants, each
// leading from its source to its target memory state; a rule that changes
// registers, arguments or, through a call, the world leaves every feature it
// does not mention free, as every rule of the abstraction does. A program
// adds the call graph between its modules.

namespace talvo::kr::ps::dl::termination
{
template<>
struct LabelOf<ext::dl::ModulePolicyGraphVertexLabel>
{
    // Here memory_state is used as a repository number, whereas the rules that input_of builds
    // carry positions in the policy's memory state list. The two must not be mixed up.
    static ext::dl::ModulePolicyGraphVertexLabel
    make(const ext::dl::TerminationRepository& repository, std::uint64_t boolean_values, std::uint64_t numerical_values, std::uint32_t memory_state)
    {
        return { {}, boolean_values, numerical_values, ext::dl::MemoryStateView(repository, zub::Index<ext::MemoryState>(memory_state)) };
    }
};
}

namespace talvo::kr::ps::ext::dl
{

namespace
{
using Ext = ExtFamilyTag;
using RuleVariantIndex = zub::Index<ps::Rule<Ext>>;
using ModuleIndex = zub::Index<Module>;

/// Every rule variant of the module, once each: the groups in stored order,
/// each group's variants in order.
std::vector<RuleVariantIndex> rule_variants_of(const zub::Data<Module>& module)
{
    std::vector<RuleVariantIndex> variants;
    // The set only filters; the vector alone fixes the order, so the result does not depend on
    // hashing. Groups {4, 7} and {7, 2} give 4, 7, 2.
    std::unordered_set<std::uint32_t> seen;
    for (const auto& group : module.memory_transitions)
    {
        for (const auto variant : group)
        {
            if (seen.insert(variant.value).second)
            {
                variants.push_back(variant);
            }
        }
    }
    return variants;
}

// Works in two passes, because positions are known only once every memory state has been gathered.
// Until the second pass, a rule's source and target hold repository numbers; after it, they hold
// positions in the sorted state list.
ps::dl::termination::PolicyInput<Ext> input_of(const TerminationRepository& repository, ModuleIndex module)
{
    const auto& record = repository[module];
    ps::dl::termination::PolicyInput<Ext> policy;
    policy.booleans.assign(record.boolean_features.begin(), record.boolean_features.end());
    policy.numericals.assign(record.numerical_features.begin(), record.numerical_features.end());
    // The memory states: the module's, and any its rules name besides,
    // ascending.
    std::vector<std::uint32_t> memory_states;
    for (const auto state : record.memory_states)
    {
        memory_states.push_back(state.value);
    }
    for (const auto variant : rule_variants_of(record))
    {
        // The two zeros are placeholders, overwritten by the visit below before anything reads
        // them.
        ps::dl::termination::RuleInput<Ext> rule { variant, {}, {}, 0, 0 };
        repository[variant].variant.apply(
            [&](auto index)
            {
                const auto& kind = repository[index];
                rule.conditions.assign(kind.conditions.begin(), kind.conditions.end());
                // Decided at compile time for each rule kind. A kind without an effects member
                // leaves the list empty, so its rule states no effect on any feature.
                if constexpr (requires { kind.effects; })
                {
                    rule.effects.assign(kind.effects.begin(), kind.effects.end());
                }
                rule.source = kind.source.value;
                rule.target = kind.target.value;
            });
        memory_states.push_back(rule.source);
        memory_states.push_back(rule.target);
        policy.rules.push_back(std::move(rule));
    }
    // Sorting must come first, since unique drops only neighbouring duplicates. Module states 5
    // and 2 with one rule from 5 to 9 gather as 5, 2, 5, 9 and end as 2, 5, 9; that rule then
    // becomes 1 to 2.
    std::ranges::sort(memory_states);
    memory_states.erase(std::unique(memory_states.begin(), memory_states.end()), memory_states.end());
    std::unordered_map<std::uint32_t, std::uint32_t> position_of;
    for (std::uint32_t position = 0; position < memory_states.size(); ++position)
    {
        position_of.emplace(memory_states[position], position);
    }
    for (auto& rule : policy.rules)
    {
        // The lookup cannot miss, as both ends of each rule were added to the list above.
        rule.source = position_of.at(rule.source);
        rule.target = position_of.at(rule.target);
    }
    // With no states at all there are also no rules, and the policy keeps its default for this
    // member. The move may happen only here, after the positions have been taken from the list.
    if (!memory_states.empty())
    {
        policy.memory_states = std::move(memory_states);
    }
    return policy;
}

/// The calls of a program: per distinct module (first-occurrence order) its
/// call rule variants in rule order, each with the position of the module it
/// calls, or none when the program lacks one of that symbol.
struct CallGraph
{
    struct Call
    {
        RuleVariantIndex rule;
        // Caller and callee are positions in the graph's module list, not repository numbers.
        std::size_t caller;
        std::optional<std::size_t> callee;
    };

    std::vector<ModuleIndex> modules;
    // The recursive flags run parallel to this list, one per call at the same index, so neither
    // may be reordered or filtered alone.
    std::vector<Call> calls;

    /// Whether the call's caller and callee lie on one cycle (a call of the
    /// caller itself included).
    std::vector<bool> recursive;
};

// Modules are collected in full before any call is resolved, so a call may name a module that
// comes later in the program.
CallGraph call_graph_of(TestedProgramView program)
{
    const auto& repository = program.get_repository();
    CallGraph graph;
    std::unordered_set<std::uint32_t> seen;
    for (const auto module : program.get_data().modules)
    {
        if (seen.insert(module.value).second)
        {
            graph.modules.push_back(module);
        }
    }
    const auto callee_of = [&](zub::Index<ModuleSymbol> symbol) -> std::optional<std::size_t>
    {
        // If several modules share a symbol, the first in program order is taken.
        for (std::size_t position = 0; position < graph.modules.size(); ++position)
        {
            if (repository[graph.modules[position]].symbol == symbol)
            {
                return position;
            }
        }
        return std::nullopt;
    };
    for (std::size_t caller = 0; caller < graph.modules.size(); ++caller)
    {
        for (const auto variant : rule_variants_of(repository[graph.modules[caller]]))
        {
            repository[variant].variant.apply(
                [&]<typename Kind>(zub::Index<Kind> index)
                {
                    // Other rule kinds add nothing to the graph.
                    if constexpr (std::is_same_v<Kind, Rule<CallTag>>)
                    {
                        graph.calls.push_back({ variant, caller, callee_of(repository[index].callee) });
                    }
                });
        }
    }
    // The call graph's components, found without recursion; a call inside a
    // component lies on a cycle.
    std::vector<ps::dl::termination::Transition> edges;
    for (const auto& call : graph.calls)
    {
        // A call without a callee gives no edge, so it cannot put modules on a cycle, but it stays
        // in the call list for the verdict.
        if (call.callee)
        {
            edges.push_back({ static_cast<std::uint32_t>(call.caller), static_cast<std::uint32_t>(*call.callee), 0 });
        }
    }
    // Calls were gathered in rule order, so one caller's edges may name callees in any order until
    // sorted here.
    std::ranges::sort(edges, ps::dl::termination::in_transition_order);
    const auto components = ps::dl::termination::components_of(static_cast<std::uint32_t>(graph.modules.size()), edges);
    for (const auto& call : graph.calls)
    {
        // The callee is tested first, so an empty one is never dereferenced. Sharing a component
        // means the callee leads back to the caller, which closes the cycle. With calls 0 to 1, 1
        // to 0 and 1 to 2, the first two are recursive and the third is not.
        graph.recursive.push_back(call.callee && components[call.caller] == components[*call.callee]);
    }
    return graph;
}
}

ModuleStructuralTerminationResult structural_termination(TestedModuleView module, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope)
{
    const auto& repository = module.get_repository();
    return ps::dl::termination::check<TerminationTypes>(repository, input_of(repository, module.get_index()), max_features, use_incomplete_preprocessing, use_memory_scc_scope);
}

ModuleIncompleteStructuralTerminationResult incomplete_structural_termination(TestedModuleView module, bool use_memory_scc_scope)
{
    const auto& repository = module.get_repository();
    return ps::dl::termination::incomplete_check<TerminationTypes>(repository, input_of(repository, module.get_index()), use_memory_scc_scope);
}

// The feature limit is passed on unchanged for each module, not shared out among them.
ModuleProgramStructuralTerminationResult structural_termination(TestedProgramView program, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope)
{
    const auto& repository = program.get_repository();
    const auto graph = call_graph_of(program);
    ModuleProgramStructuralTerminationResult result;
    // A program without modules has no calls either and stays terminating.
    bool terminating = true;
    for (const auto module : graph.modules)
    {
        // The test runs before the verdict is combined, so later modules are tested even after one
        // fails, and the results match the distinct modules in order.
        result.module_results.push_back(structural_termination(TestedModuleView(repository, module), max_features, use_incomplete_preprocessing, use_memory_scc_scope));
        terminating = terminating && result.module_results.back().is_terminating();
    }
    for (std::size_t call = 0; call < graph.calls.size(); ++call)
    {
        terminating = terminating && graph.calls[call].callee && !graph.recursive[call];
        if (graph.recursive[call])
        {
            result.recursive_call_rules.emplace_back(repository, graph.calls[call].rule);
        }
    }
    result.status = terminating ? StructuralTerminationStatus::TERMINATING : StructuralTerminationStatus::NON_TERMINATING;
    return result;
}

ModuleProgramIncompleteStructuralTerminationResult incomplete_structural_termination(TestedProgramView program, bool use_memory_scc_scope)
{
    const auto& repository = program.get_repository();
    const auto graph = call_graph_of(program);
    ModuleProgramIncompleteStructuralTerminationResult result;
    bool terminating = true;
    for (const auto module : graph.modules)
    {
        result.module_results.push_back(incomplete_structural_termination(TestedModuleView(repository, module), use_memory_scc_scope));
        terminating = terminating && result.module_results.back().is_terminating();
    }
    for (std::size_t call = 0; call < graph.calls.size(); ++call)
    {
        if (!graph.calls[call].callee || graph.recursive[call])
        {
            terminating = false;
            result.recursive_call_rules.emplace_back(repository, graph.calls[call].rule);
        }
    }
    // A failed condition gives UNKNOWN here, not NON_TERMINATING, because the incomplete test
    // failing to show termination does not disprove it.
    result.status = terminating ? IncompleteStructuralTerminationStatus::TERMINATING : IncompleteStructuralTerminationStatus::UNKNOWN;
    return result;
}

}
