#include "kr/ps/base/termination.hpp"

#include "graphs/bgl/static_graph_view.hpp"
#include "graphs/bgl/strong_components.hpp"
#include "kr/ps/abstract_rule.hpp"
#include "kr/ps/transitions.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Structural termination of sketches under the qualitative abstraction of
// abstract_rule.hpp: the incomplete test eliminates rules that can fire only
// finitely often, the sieve cuts the cycles of the abstract transition graph
// by numericals that decrease and never increase inside a component.
// `TERMINATING` is only ever the answer of a finished test.

namespace talvo::kr::ps::base::dl
{

namespace
{
using Base = BaseFamilyTag;
using RuleIndex = zub::Index<Rule<Base>>;
using BooleanIndex = zub::Index<Feature<Base, ps::dl::BooleanFeature>>;
using NumericalIndex = zub::Index<Feature<Base, ps::dl::NumericalFeature>>;

/// The sieve runs over at most 2^20 abstract states and 2^24 transitions,
/// whatever the caller allows.
constexpr std::uint64_t max_sieve_features = 20;
constexpr std::uint64_t max_sieve_transitions = std::uint64_t { 1 } << 24;

/// What a rule says about one feature.
struct Mention
{
    bool needs_set = false;
    bool needs_unset = false;
    bool sets = false;
    bool unsets = false;
    bool keeps = false;
    bool increases = false;
    bool decreases = false;
};

/// The features of the abstraction, each with a position: the sketch's
/// booleans in order of first occurrence, then those only its rules mention
/// (ascending), then the numericals the same way. Booleans take the
/// positions 0 .. b - 1, numericals b .. k - 1.
class Features
{
public:
    const std::vector<BooleanIndex>& get_booleans() const noexcept { return m_booleans; }
    const std::vector<NumericalIndex>& get_numericals() const noexcept { return m_numericals; }
    std::size_t size() const noexcept { return m_booleans.size() + m_numericals.size(); }

    void add(BooleanIndex feature) { add_to(m_booleans, m_boolean_positions, feature); }
    void add(NumericalIndex feature) { add_to(m_numericals, m_numerical_positions, feature); }

    std::size_t position(BooleanIndex feature) const { return m_boolean_positions.at(feature.value); }
    std::size_t position(NumericalIndex feature) const { return m_booleans.size() + m_numerical_positions.at(feature.value); }

private:
    template<typename I>
    static void add_to(std::vector<I>& features, std::unordered_map<std::uint32_t, std::size_t>& positions, I feature)
    {
        if (positions.emplace(feature.value, features.size()).second)
        {
            features.push_back(feature);
        }
    }

    std::vector<BooleanIndex> m_booleans;
    std::vector<NumericalIndex> m_numericals;
    std::unordered_map<std::uint32_t, std::size_t> m_boolean_positions;
    std::unordered_map<std::uint32_t, std::size_t> m_numerical_positions;
};

/// Calls `visit(feature, kind, is_condition)` for every condition and effect
/// of a rule: `feature` the index of a boolean or numerical feature, `kind`
/// the `std::type_identity` of its kind tag, `is_condition` a
/// `std::bool_constant`.
template<typename Visit>
void for_each_atom(const PolicyRepository& repository, RuleIndex rule, Visit&& visit)
{
    const auto visit_kind = [&]<typename Kind>(zub::Index<Kind> index)
    {
        visit(repository[index].feature, std::type_identity<typename KindOf<Kind>::kind> {}, std::bool_constant<ps::detail::is_condition_v<Kind>> {});
    };
    const auto& record = repository[rule];
    for (const auto condition : record.conditions)
    {
        repository[condition].variant.apply([&](auto concrete) { repository[concrete].variant.apply(visit_kind); });
    }
    for (const auto effect : record.effects)
    {
        repository[effect].variant.apply([&](auto concrete) { repository[concrete].variant.apply(visit_kind); });
    }
}

/// A rule of the sketch seen through the abstraction.
struct AbstractedRule
{
    RuleIndex rule;
    std::vector<Mention> mentions;
    ps::dl::AbstractRule transitions;

    bool decreases(std::size_t numerical) const { return mentions[numerical].decreases; }

    /// Unless it says the numerical decreases or stays.
    bool may_increase(std::size_t numerical) const { return !mentions[numerical].decreases && !mentions[numerical].keeps; }

    /// Whether it flips the boolean to `value`: its conditions need the other
    /// value and its effects set this one.
    bool flips(std::size_t boolean, bool value) const
    {
        const auto& mention = mentions[boolean];
        return value ? mention.needs_unset && mention.sets : mention.needs_set && mention.unsets;
    }

    /// Whether it may set the boolean back from `value`: unless it sets
    /// `value` itself, keeps the boolean, or needs the other value to fire.
    bool may_undo(std::size_t boolean, bool value) const
    {
        const auto& mention = mentions[boolean];
        const bool sets_value = value ? mention.sets : mention.unsets;
        const bool needs_other = value ? mention.needs_unset : mention.needs_set;
        return !sets_value && !mention.keeps && !needs_other;
    }
};

struct Abstraction
{
    Features features;
    /// The sketch's rules, ascending.
    std::vector<AbstractedRule> rules;
};

template<typename K, bool IsCondition>
void record_atom(Mention& mention, ps::dl::AbstractRule& transitions, std::size_t position)
{
    namespace kinds = ps::dl;
    if constexpr (IsCondition)
    {
        constexpr bool set = std::is_same_v<K, kinds::Positive> || std::is_same_v<K, kinds::GreaterZero>;
        (set ? mention.needs_set : mention.needs_unset) = true;
        transitions.restrict(position, set ? ps::dl::source_set : ps::dl::source_unset);
    }
    else if constexpr (std::is_same_v<K, kinds::Positive>)
    {
        mention.sets = true;
        transitions.restrict(position, ps::dl::target_set);
    }
    else if constexpr (std::is_same_v<K, kinds::Negative>)
    {
        mention.unsets = true;
        transitions.restrict(position, ps::dl::target_unset);
    }
    else if constexpr (std::is_same_v<K, kinds::Unchanged>)
    {
        mention.keeps = true;
        transitions.restrict(position, ps::dl::kept);
    }
    else if constexpr (std::is_same_v<K, kinds::Increases>)
    {
        mention.increases = true;
        transitions.restrict(position, ps::dl::target_set);
    }
    else
    {
        mention.decreases = true;
        transitions.restrict(position, ps::dl::decreased);
    }
}

Abstraction abstract(SketchView sketch)
{
    const auto& repository = sketch.get_repository();
    const auto& record = sketch.get_data();
    Abstraction abstraction;
    auto& features = abstraction.features;
    for (const auto feature : record.boolean_features)
    {
        features.add(feature);
    }
    std::vector<BooleanIndex> other_booleans;
    std::vector<NumericalIndex> numericals(record.numerical_features.begin(), record.numerical_features.end());
    std::vector<NumericalIndex> other_numericals;
    for (const auto rule : record.rules)
    {
        for_each_atom(repository,
                      rule,
                      [&](auto feature, auto, auto)
                      {
                          if constexpr (std::is_same_v<decltype(feature), BooleanIndex>)
                              other_booleans.push_back(feature);
                          else
                              other_numericals.push_back(feature);
                      });
    }
    const auto by_index = [](auto lhs, auto rhs) { return lhs.value < rhs.value; };
    std::ranges::sort(other_booleans, by_index);
    std::ranges::sort(other_numericals, by_index);
    for (const auto feature : other_booleans)
    {
        features.add(feature);
    }
    for (const auto feature : numericals)
    {
        features.add(feature);
    }
    for (const auto feature : other_numericals)
    {
        features.add(feature);
    }
    for (const auto rule : record.rules)
    {
        AbstractedRule abstracted { rule, std::vector<Mention>(features.size()), ps::dl::AbstractRule(features.size()) };
        for_each_atom(repository,
                      rule,
                      [&]<typename K, bool IsCondition>(auto feature, std::type_identity<K>, std::bool_constant<IsCondition>)
                      {
                          const auto position = features.position(feature);
                          record_atom<K, IsCondition>(abstracted.mentions[position], abstracted.transitions, position);
                      });
        abstraction.rules.push_back(std::move(abstracted));
    }
    return abstraction;
}

/// The incomplete test over the abstraction's rules; the positions of the
/// surviving rules are kept in `survivors`.
IncompleteStructuralTerminationResult incomplete_test(const PolicyRepository& repository, const Abstraction& abstraction, std::vector<std::size_t>& survivors)
{
    const auto& rules = abstraction.rules;
    const auto num_booleans = abstraction.features.get_booleans().size();
    const auto num_features = abstraction.features.size();
    survivors.clear();
    for (std::size_t position = 0; position < rules.size(); ++position)
    {
        survivors.push_back(position);
    }
    // The remaining rules other than `rule` that may undo the change of
    // `feature` (to `value`, for a boolean), ascending.
    const auto opponents = [&](std::size_t rule, std::size_t feature, bool value)
    {
        std::vector<std::size_t> result;
        for (const auto other : survivors)
        {
            const bool undoes = feature < num_booleans ? rules[other].may_undo(feature, value) : rules[other].may_increase(feature);
            if (other != rule && undoes)
            {
                result.push_back(other);
            }
        }
        return result;
    };
    // Calls `visit(feature, value)` for every change the rule makes: each
    // boolean it flips, then each numerical it decreases.
    const auto for_each_change = [&](std::size_t rule, auto&& visit)
    {
        for (std::size_t feature = 0; feature < num_booleans; ++feature)
        {
            for (const bool value : { false, true })
            {
                if (rules[rule].flips(feature, value))
                {
                    visit(feature, value);
                }
            }
        }
        for (std::size_t feature = num_booleans; feature < num_features; ++feature)
        {
            if (rules[rule].decreases(feature))
            {
                visit(feature, false);
            }
        }
    };
    for (bool changed = true; changed;)
    {
        changed = false;
        for (auto it = survivors.begin(); it != survivors.end();)
        {
            bool finite = false;
            for_each_change(*it, [&](std::size_t feature, bool value) { finite = finite || opponents(*it, feature, value).empty(); });
            if (finite)
            {
                it = survivors.erase(it);
                changed = true;
            }
            else
            {
                ++it;
            }
        }
    }
    IncompleteStructuralTerminationResult result;
    result.status = survivors.empty() ? IncompleteStructuralTerminationStatus::TERMINATING : IncompleteStructuralTerminationStatus::UNKNOWN;
    const auto rule_view = [&](std::size_t position) { return RuleView(repository, rules[position].rule); };
    for (const auto survivor : survivors)
    {
        IncompleteSurvivingRule surviving { rule_view(survivor), {} };
        for_each_change(survivor,
                        [&](std::size_t feature, bool value)
                        {
                            IncompleteBlockingReason reason;
                            if (feature < num_booleans)
                                reason.feature = BooleanFeatureView(repository, abstraction.features.get_booleans()[feature]);
                            else
                                reason.feature = NumericalFeatureView(repository, abstraction.features.get_numericals()[feature - num_booleans]);
                            for (const auto opponent : opponents(survivor, feature, value))
                            {
                                reason.opposing_rules.push_back(rule_view(opponent));
                            }
                            surviving.blocking_reasons.push_back(std::move(reason));
                        });
        result.surviving_rules.push_back(std::move(surviving));
    }
    return result;
}

/// An abstract transition: source and target states and the position of its
/// rule among the rules in play.
struct Transition
{
    std::uint32_t source;
    std::uint32_t target;
    std::uint32_t rule;
};

/// By source, then target, then rule.
bool in_transition_order(const Transition& lhs, const Transition& rhs) noexcept
{
    return std::tie(lhs.source, lhs.target, lhs.rule) < std::tie(rhs.source, rhs.target, rhs.rule);
}

/// The strongly connected component of every state under `transitions`
/// (sorted by source).
std::vector<std::uint64_t> components_of(std::uint32_t num_states, const std::vector<Transition>& transitions)
{
    using Graph = graphs::StaticGraph<std::uint8_t, std::uint8_t>;
    const Graph graph(graphs::source_major_fill,
                      [&](Graph::SourceMajorAppender& appender)
                      {
                          for (std::uint32_t state = 0; state < num_states; ++state)
                          {
                              appender.add_vertex(0);
                          }
                          const auto label = appender.intern_edge_property(0);
                          for (const auto& transition : transitions)
                          {
                              appender.add_directed_edge_at(transition.source, transition.target, label);
                          }
                      });
    return graphs::bgl::strong_components(graph).second;
}

PolicyGraphVertexLabel label_of(std::uint32_t state, std::size_t num_booleans)
{
    PolicyGraphVertexLabel label;
    label.boolean_values = state & ((std::uint64_t { 1 } << num_booleans) - 1);
    label.numerical_values = state >> num_booleans;
    return label;
}

/// The counterexample: the states of `cycles` renumbered by their labels,
/// the transitions grouped by source in ascending (target, rule).
std::shared_ptr<PolicyGraph>
counterexample_of(const PolicyRepository& repository, const Abstraction& abstraction, const std::vector<std::size_t>& in_play, std::vector<Transition> cycles)
{
    const auto num_booleans = abstraction.features.get_booleans().size();
    std::vector<std::uint32_t> states;
    for (const auto& transition : cycles)
    {
        states.push_back(transition.source);
        states.push_back(transition.target);
    }
    const auto by_label = [&](std::uint32_t lhs, std::uint32_t rhs) { return label_of(lhs, num_booleans) < label_of(rhs, num_booleans); };
    std::ranges::sort(states, by_label);
    states.erase(std::unique(states.begin(), states.end()), states.end());
    std::unordered_map<std::uint32_t, std::uint32_t> vertex_of;
    for (std::uint32_t vertex = 0; vertex < states.size(); ++vertex)
    {
        vertex_of.emplace(states[vertex], vertex);
    }
    for (auto& transition : cycles)
    {
        transition.source = vertex_of.at(transition.source);
        transition.target = vertex_of.at(transition.target);
    }
    std::ranges::sort(cycles, in_transition_order);
    return std::make_shared<PolicyGraph>(graphs::source_major_fill,
                                         [&](PolicyGraph::SourceMajorAppender& appender)
                                         {
                                             for (const auto state : states)
                                             {
                                                 appender.add_distinct_vertex(label_of(state, num_booleans));
                                             }
                                             for (const auto& transition : cycles)
                                             {
                                                 const auto rule = abstraction.rules[in_play[transition.rule]].rule;
                                                 appender.add_directed_edge(transition.source, transition.target, RuleView(repository, rule));
                                             }
                                         });
}

/// The sieve over the transitions of the rules in play (positions into the
/// abstraction's rules, ascending), or nothing when the abstraction exceeds
/// `max_features` or the bounds of the sieve.
std::optional<SieveStructuralTerminationResult>
sieve(const PolicyRepository& repository, const Abstraction& abstraction, const std::vector<std::size_t>& in_play, std::uint64_t max_features)
{
    const auto num_features = abstraction.features.size();
    if (num_features > std::min(max_features, max_sieve_features))
    {
        return std::nullopt;
    }
    std::uint64_t num_transitions = 0;
    for (const auto rule : in_play)
    {
        num_transitions += abstraction.rules[rule].transitions.count_transitions(max_sieve_transitions);
        if (num_transitions > max_sieve_transitions)
        {
            return std::nullopt;
        }
    }
    const auto num_states = std::uint32_t { 1 } << num_features;
    std::vector<Transition> transitions;
    transitions.reserve(num_transitions);
    for (std::uint32_t source = 0; source < num_states; ++source)
    {
        for (std::uint32_t rule = 0; rule < in_play.size(); ++rule)
        {
            abstraction.rules[in_play[rule]].transitions.for_each_target(source, [&](std::uint32_t target) { transitions.push_back({ source, target, rule }); });
        }
    }
    const auto num_booleans = abstraction.features.get_booleans().size();
    const auto& rule_of = [&](const Transition& transition) -> const AbstractedRule& { return abstraction.rules[in_play[transition.rule]]; };
    SieveStructuralTerminationResult result;
    while (true)
    {
        const auto components = components_of(num_states, transitions);
        // The transitions inside each component, by component.
        std::vector<std::vector<Transition>> inside;
        for (const auto& transition : transitions)
        {
            const auto component = components[transition.source];
            if (component == components[transition.target])
            {
                if (inside.size() <= component)
                {
                    inside.resize(component + 1);
                }
                inside[component].push_back(transition);
            }
        }
        bool cut = false;
        std::vector<Transition> cycles;
        for (auto& internal : inside)
        {
            if (internal.empty())
            {
                continue;
            }
            SccStructuralTerminationResult scc;
            for (std::size_t numerical = num_booleans; numerical < num_features; ++numerical)
            {
                const bool decreased = std::ranges::any_of(internal, [&](const Transition& t) { return rule_of(t).decreases(numerical); });
                const bool increased = std::ranges::any_of(internal, [&](const Transition& t) { return rule_of(t).may_increase(numerical); });
                if (decreased && !increased)
                {
                    std::erase_if(internal, [&](const Transition& t) { return rule_of(t).decreases(numerical); });
                    scc.numericals.emplace_back(repository, abstraction.features.get_numericals()[numerical - num_booleans]);
                }
            }
            cut = cut || !scc.numericals.empty();
            cycles.insert(cycles.end(), internal.begin(), internal.end());
            result.scc_results.push_back(std::move(scc));
        }
        if (cycles.empty())
        {
            return result;
        }
        if (!cut)
        {
            std::vector<std::size_t> rules;
            for (const auto& transition : cycles)
            {
                rules.push_back(transition.rule);
            }
            std::ranges::sort(rules);
            rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
            for (const auto rule : rules)
            {
                result.surviving_rules.emplace_back(repository, abstraction.rules[in_play[rule]].rule);
            }
            result.counterexample = counterexample_of(repository, abstraction, in_play, std::move(cycles));
            return result;
        }
        // Only the transitions that stay inside a component can lie on a
        // cycle; the cut ones are gone.
        std::ranges::sort(cycles, in_transition_order);
        transitions = std::move(cycles);
    }
}
}

IncompleteStructuralTerminationResult incomplete_structural_termination(SketchView sketch, bool)
{
    std::vector<std::size_t> survivors;
    return incomplete_test(sketch.get_repository(), abstract(sketch), survivors);
}

StructuralTerminationResult structural_termination(SketchView sketch, std::uint64_t max_features, bool use_incomplete_preprocessing, bool)
{
    const auto& repository = sketch.get_repository();
    const auto abstraction = abstract(sketch);
    StructuralTerminationResult result;
    std::vector<std::size_t> in_play;
    if (use_incomplete_preprocessing)
    {
        result.incomplete_result = incomplete_test(repository, abstraction, in_play);
        if (result.incomplete_result->is_terminating())
        {
            result.status = StructuralTerminationStatus::TERMINATING;
            return result;
        }
    }
    else
    {
        for (std::size_t position = 0; position < abstraction.rules.size(); ++position)
        {
            in_play.push_back(position);
        }
    }
    result.sieve_result = sieve(repository, abstraction, in_play, max_features);
    const bool proved = result.sieve_result && result.sieve_result->is_terminating();
    result.status = proved ? StructuralTerminationStatus::TERMINATING : StructuralTerminationStatus::NON_TERMINATING;
    return result;
}

}
