/*
 * Feeds sketches to the generic termination tests. Both entry points flatten the sketch with
 * input_of and hand it over together with the repository that its handles refer to, and the
 * LabelOf specialisation builds the vertex labels of the policy graph.
 */
#include "kr/ps/base/termination.hpp"

#include "ps/termination_tests.hpp"

#include <cstdint>
#include <vector>

// Structural termination of sketches: the policy tests of
// ps/termination_tests.hpp over the sketch's rules, all in one memory state.

namespace talvo::kr::ps::dl::termination
{
// The specialisation has to stand in a namespace that encloses the primary template, hence the
// separate namespace block.
template<>
struct LabelOf<base::dl::PolicyGraphVertexLabel>
{
    // The repository and the last number are ignored: a label here consists of the two feature
    // value words alone.
    static base::dl::PolicyGraphVertexLabel make(const base::dl::PolicyRepository&, std::uint64_t boolean_values, std::uint64_t numerical_values, std::uint32_t)
    {
        base::dl::PolicyGraphVertexLabel label;
        label.boolean_values = boolean_values;
        label.numerical_values = numerical_values;
        return label;
    }
};
}

namespace talvo::kr::ps::base::dl
{

namespace
{
ps::dl::termination::PolicyInput<BaseFamilyTag> input_of(SketchView sketch)
{
    const auto& repository = sketch.get_repository();
    const auto& record = sketch.get_data();
    ps::dl::termination::PolicyInput<BaseFamilyTag> policy;
    // Features are copied in the record's order, so positions in the input match positions in the
    // sketch.
    policy.booleans.assign(record.boolean_features.begin(), record.boolean_features.end());
    policy.numericals.assign(record.numerical_features.begin(), record.numerical_features.end());
    for (const auto rule : record.rules)
    {
        const auto& rule_record = repository[rule];
        // The rule's handle stays beside copies of its conditions and effects, which keeps each
        // entry traceable to its rule.
        policy.rules.push_back({ rule, { rule_record.conditions.begin(), rule_record.conditions.end() }, { rule_record.effects.begin(), rule_record.effects.end() } });
    }
    return policy;
}
}

IncompleteStructuralTerminationResult incomplete_structural_termination(SketchView sketch, bool use_memory_scc_scope)
{
    return ps::dl::termination::incomplete_check<TerminationTypes>(sketch.get_repository(), input_of(sketch), use_memory_scc_scope);
}

StructuralTerminationResult structural_termination(SketchView sketch, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope)
{
    // Unlike the incomplete check, this one also takes a feature limit and a switch for
    // preprocessing.
    return ps::dl::termination::check<TerminationTypes>(sketch.get_repository(), input_of(sketch), max_features, use_incomplete_preprocessing, use_memory_scc_scope);
}

}
