#pragma once

// Structural termination of policies (the sketches of the base family, the
// modules of the extended one) under the qualitative abstraction of
// abstract_rule.hpp, with a memory state beside the valuation: the
// incomplete test eliminates rules that can fire only finitely often, the
// sieve cuts the cycles of the abstract transition graph by numericals that
// decrease and never increase inside a component. `TERMINATING` is only ever
// the answer of a finished test; a full test cut short by its limits answers
// `NON_TERMINATING` without a sieve result, a cycle found by the sieve with
// one that holds the counterexample. The full test polls the interrupt hook
// (kr/search_guard.hpp), as it may run for seconds without the interpreter
// lock: `SearchInterrupted` leaves it with nothing made.
//
// A family's unit describes its policy (`PolicyInput`) and says how its
// vertex labels are made (`LabelOf`); the results are the shared records of
// kr/ps/termination_records.hpp over the family's types `T`. Everything else
// is written here once.

#include "graphs/bgl/static_graph_view.hpp"
#include "graphs/bgl/strong_components.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/abstract_rule.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/termination_records.hpp"
#include "kr/ps/transitions.hpp"
#include "kr/search_guard.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvo::kr::ps::dl::termination
{

/// The poll of the incomplete test run alone, which holds the interpreter
/// lock: it never stops.
struct NeverStop
{
    void poll() noexcept {}
    void tick(std::uint64_t = 1) noexcept {}
};

/// The sieve runs over at most 2^20 valuations, 2^24 abstract states and
/// 2^24 transitions, whatever the caller allows.
inline constexpr std::uint64_t max_sieve_features = 20;
inline constexpr std::uint64_t max_sieve_states = std::uint64_t { 1 } << 24;
inline constexpr std::uint64_t max_sieve_transitions = std::uint64_t { 1 } << 24;

template<typename F>
using BooleanIndex = zub::Index<Feature<F, BooleanFeature>>;
template<typename F>
using NumericalIndex = zub::Index<Feature<F, NumericalFeature>>;

/// One rule as the tests see it: its conditions and effects, and the
/// positions of its source and target memory states (0 for sketches).
template<typename F>
struct RuleInput
{
    zub::Index<Rule<F>> rule;
    std::vector<zub::Index<ConditionVariant<F>>> conditions;
    std::vector<zub::Index<EffectVariant<F>>> effects;
    std::uint32_t source = 0;
    std::uint32_t target = 0;
};

/// A policy as the tests see it: the features it declares (each list in its
/// stored order), its rules in order and the index values of its memory
/// states by position (a sketch has one, whose value means nothing).
template<typename F>
struct PolicyInput
{
    std::vector<BooleanIndex<F>> booleans;
    std::vector<NumericalIndex<F>> numericals;
    std::vector<RuleInput<F>> rules;
    std::vector<std::uint32_t> memory_states = { 0 };
};

/// How the vertex label `Label` of an abstract state is made: the static
/// `make(repository, boolean_values, numerical_values, memory_state)`, the
/// last the index value of the state's memory state. Specialised by each
/// family's unit.
template<typename Label>
struct LabelOf;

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

/// The features of the abstraction, each with a position: the declared
/// booleans in order of first occurrence, then those only the rules mention
/// (ascending), then the numericals the same way. Booleans take the
/// positions 0 .. b - 1, numericals b .. k - 1.
template<typename F>
class Features
{
public:
    const std::vector<BooleanIndex<F>>& get_booleans() const noexcept { return m_booleans; }
    const std::vector<NumericalIndex<F>>& get_numericals() const noexcept { return m_numericals; }
    std::size_t size() const noexcept { return m_booleans.size() + m_numericals.size(); }

    void add(BooleanIndex<F> feature) { add_to(m_booleans, m_boolean_positions, feature); }
    void add(NumericalIndex<F> feature) { add_to(m_numericals, m_numerical_positions, feature); }

    std::size_t position(BooleanIndex<F> feature) const { return m_boolean_positions.at(feature.value); }
    std::size_t position(NumericalIndex<F> feature) const { return m_booleans.size() + m_numerical_positions.at(feature.value); }

private:
    template<typename I>
    static void add_to(std::vector<I>& features, std::unordered_map<std::uint32_t, std::size_t>& positions, I feature)
    {
        if (positions.emplace(feature.value, features.size()).second)
        {
            features.push_back(feature);
        }
    }

    std::vector<BooleanIndex<F>> m_booleans;
    std::vector<NumericalIndex<F>> m_numericals;
    std::unordered_map<std::uint32_t, std::size_t> m_boolean_positions;
    std::unordered_map<std::uint32_t, std::size_t> m_numerical_positions;
};

/// Calls `visit(feature, kind, is_condition)` for every condition and effect
/// of a rule: `feature` the index of a boolean or numerical feature, `kind`
/// the `std::type_identity` of its kind tag, `is_condition` a
/// `std::bool_constant`.
template<typename F, typename Visit>
void for_each_atom(const Repository<F>& repository, const RuleInput<F>& rule, Visit&& visit)
{
    const auto visit_kind = [&]<typename Kind>(zub::Index<Kind> index)
    {
        visit(repository[index].feature, std::type_identity<typename KindOf<Kind>::kind> {}, std::bool_constant<ps::detail::is_condition_v<Kind>> {});
    };
    for (const auto condition : rule.conditions)
    {
        repository[condition].variant.apply([&](auto concrete) { repository[concrete].variant.apply(visit_kind); });
    }
    for (const auto effect : rule.effects)
    {
        repository[effect].variant.apply([&](auto concrete) { repository[concrete].variant.apply(visit_kind); });
    }
}

/// A rule of the policy seen through the abstraction.
template<typename F>
struct AbstractedRule
{
    zub::Index<Rule<F>> rule;
    std::uint32_t source;
    std::uint32_t target;
    std::vector<Mention> mentions;
    AbstractRule transitions;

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

template<typename F>
struct Abstraction
{
    Features<F> features;
    /// The policy's rules, in its order.
    std::vector<AbstractedRule<F>> rules;
    /// The memory states' index values by position.
    std::vector<std::uint32_t> memory_states;

    std::uint32_t num_memory_states() const noexcept { return static_cast<std::uint32_t>(memory_states.size()); }
};

template<typename K, bool IsCondition>
void record_atom(Mention& mention, AbstractRule& transitions, std::size_t position)
{
    if constexpr (IsCondition)
    {
        constexpr bool set = std::is_same_v<K, Positive> || std::is_same_v<K, GreaterZero>;
        (set ? mention.needs_set : mention.needs_unset) = true;
        transitions.restrict(position, set ? source_set : source_unset);
    }
    else if constexpr (std::is_same_v<K, Positive>)
    {
        mention.sets = true;
        transitions.restrict(position, target_set);
    }
    else if constexpr (std::is_same_v<K, Negative>)
    {
        mention.unsets = true;
        transitions.restrict(position, target_unset);
    }
    else if constexpr (std::is_same_v<K, Unchanged>)
    {
        mention.keeps = true;
        transitions.restrict(position, kept);
    }
    else if constexpr (std::is_same_v<K, Increases>)
    {
        mention.increases = true;
        transitions.restrict(position, target_set);
    }
    else
    {
        mention.decreases = true;
        transitions.restrict(position, decreased);
    }
}

template<typename F>
Abstraction<F> abstract(const Repository<F>& repository, const PolicyInput<F>& policy)
{
    Abstraction<F> abstraction;
    abstraction.memory_states = policy.memory_states;
    auto& features = abstraction.features;
    for (const auto feature : policy.booleans)
    {
        features.add(feature);
    }
    std::vector<BooleanIndex<F>> other_booleans;
    std::vector<NumericalIndex<F>> other_numericals;
    for (const auto& rule : policy.rules)
    {
        for_each_atom(repository,
                      rule,
                      [&](auto feature, auto, auto)
                      {
                          if constexpr (std::is_same_v<decltype(feature), BooleanIndex<F>>)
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
    for (const auto feature : policy.numericals)
    {
        features.add(feature);
    }
    for (const auto feature : other_numericals)
    {
        features.add(feature);
    }
    for (const auto& rule : policy.rules)
    {
        AbstractedRule<F> abstracted { rule.rule, rule.source, rule.target, std::vector<Mention>(features.size()), AbstractRule(features.size()) };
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

/// An abstract transition: source and target states and the position of its
/// rule among the rules in play.
struct Transition
{
    std::uint32_t source;
    std::uint32_t target;
    std::uint32_t rule;
};

/// By source, then target, then rule.
inline bool in_transition_order(const Transition& lhs, const Transition& rhs) noexcept
{
    return std::tie(lhs.source, lhs.target, lhs.rule) < std::tie(rhs.source, rhs.target, rhs.rule);
}

/// `order`, ticking `stop` on every comparison, so that long sorts can be
/// stopped; a stopped sort leaves its range in some order.
template<typename Order>
auto polling(StopPoll& stop, Order order)
{
    return [&stop, order](const auto& lhs, const auto& rhs)
    {
        stop.tick();
        return order(lhs, rhs);
    };
}

/// The strongly connected component of every state under `transitions`
/// (sorted by source), found without recursion; `stop` is ticked once per
/// transition added and looked at.
template<typename Stop>
std::vector<std::uint64_t> components_of(std::uint32_t num_states, const std::vector<Transition>& transitions, Stop& stop)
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
                              stop.tick();
                              appender.add_directed_edge_at(transition.source, transition.target, label);
                          }
                      });
    return graphs::bgl::strong_components(graph, [&stop] { stop.tick(); }).second;
}

/// The components of a graph too small to be worth stopping.
inline std::vector<std::uint64_t> components_of(std::uint32_t num_states, const std::vector<Transition>& transitions)
{
    NeverStop never;
    return components_of(num_states, transitions, never);
}

/// The positions (ascending) of `rules` whose memory states lie in one
/// strongly connected component of the memory graph those rules make (an
/// edge from source to target for each): the others can fire only finitely
/// often.
template<typename F>
std::vector<std::size_t> inside_memory_components(const Abstraction<F>& abstraction, const std::vector<std::size_t>& rules)
{
    std::vector<Transition> edges;
    for (const auto rule : rules)
    {
        edges.push_back({ abstraction.rules[rule].source, abstraction.rules[rule].target, 0 });
    }
    std::ranges::sort(edges, in_transition_order);
    const auto components = components_of(abstraction.num_memory_states(), edges);
    std::vector<std::size_t> result;
    for (const auto rule : rules)
    {
        if (components[abstraction.rules[rule].source] == components[abstraction.rules[rule].target])
        {
            result.push_back(rule);
        }
    }
    return result;
}

/// The incomplete test over the abstraction's rules; the positions of the
/// surviving rules are kept in `survivors`. With `use_memory_scc_scope`,
/// every round first drops the remaining rules that leave a strongly
/// connected component of the remaining rules' memory graph. `stop` is
/// polled once per rule looked at.
template<typename T, typename F, typename Stop>
BasicIncompleteStructuralTerminationResult<T>
incomplete_test(const Repository<F>& repository, const Abstraction<F>& abstraction, bool use_memory_scc_scope, std::vector<std::size_t>& survivors, Stop& stop)
{
    using RuleView = typename T::RuleView;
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
        if (use_memory_scc_scope)
        {
            auto inside = inside_memory_components(abstraction, survivors);
            changed = inside.size() != survivors.size();
            survivors = std::move(inside);
        }
        for (auto it = survivors.begin(); it != survivors.end();)
        {
            stop.poll();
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
    BasicIncompleteStructuralTerminationResult<T> result;
    using Status = typename T::IncompleteStatus;
    result.status = survivors.empty() ? Status::TERMINATING : Status::UNKNOWN;
    const auto rule_view = [&](std::size_t position) { return RuleView(repository, rules[position].rule); };
    for (const auto survivor : survivors)
    {
        BasicIncompleteSurvivingRule<T> surviving { rule_view(survivor), {} };
        for_each_change(survivor,
                        [&](std::size_t feature, bool value)
                        {
                            BasicIncompleteBlockingReason<T> reason;
                            if (feature < num_booleans)
                                reason.feature = typename T::BooleanView(repository, abstraction.features.get_booleans()[feature]);
                            else
                                reason.feature = typename T::NumericalView(repository, abstraction.features.get_numericals()[feature - num_booleans]);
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

/// The label of an abstract state: the valuation's booleans and numericals
/// as two words, and the index value of the memory state (at the position of
/// the state's bits above the k feature bits).
template<typename T, typename F>
auto label_of(const Repository<F>& repository, const Abstraction<F>& abstraction, std::uint32_t state)
{
    const auto num_booleans = abstraction.features.get_booleans().size();
    const auto num_features = abstraction.features.size();
    const std::uint64_t valuation = state & ((std::uint64_t { 1 } << num_features) - 1);
    return LabelOf<typename T::Graph::VertexProperty>::make(repository,
                        valuation & ((std::uint64_t { 1 } << num_booleans) - 1),
                        valuation >> num_booleans,
                        abstraction.memory_states[std::uint64_t { state } >> num_features]);
}

/// The counterexample: the states of `cycles` renumbered by their labels,
/// the transitions grouped by source in ascending (target, rule).
template<typename T, typename F>
std::shared_ptr<typename T::Graph> counterexample_of(
    const Repository<F>& repository, const Abstraction<F>& abstraction, const std::vector<std::size_t>& in_play, std::vector<Transition> cycles, StopPoll& stop)
{
    using Graph = typename T::Graph;
    // The states on the cycles, once each (labels tell states apart).
    std::vector<bool> on_cycles(std::uint64_t { abstraction.num_memory_states() } << abstraction.features.size());
    for (const auto& transition : cycles)
    {
        stop.tick();
        on_cycles[transition.source] = true;
        on_cycles[transition.target] = true;
    }
    std::vector<std::uint32_t> states;
    for (std::uint32_t state = 0; state < on_cycles.size(); ++state)
    {
        if (on_cycles[state])
        {
            states.push_back(state);
        }
    }
    const auto label = [&](std::uint32_t state) { return label_of<T>(repository, abstraction, state); };
    std::ranges::sort(states, polling(stop, [&](std::uint32_t lhs, std::uint32_t rhs) { return label(lhs) < label(rhs); }));
    std::unordered_map<std::uint32_t, std::uint32_t> vertex_of;
    for (std::uint32_t vertex = 0; vertex < states.size(); ++vertex)
    {
        stop.tick();
        vertex_of.emplace(states[vertex], vertex);
    }
    for (auto& transition : cycles)
    {
        stop.tick();
        transition.source = vertex_of.at(transition.source);
        transition.target = vertex_of.at(transition.target);
    }
    std::ranges::sort(cycles, polling(stop, in_transition_order));
    return std::make_shared<Graph>(graphs::source_major_fill,
                                   [&](typename Graph::SourceMajorAppender& appender)
                                   {
                                       for (const auto state : states)
                                       {
                                           appender.add_distinct_vertex(label(state));
                                       }
                                       for (const auto& transition : cycles)
                                       {
                                           stop.tick();
                                           const auto rule = abstraction.rules[in_play[transition.rule]].rule;
                                           appender.add_directed_edge(transition.source, transition.target, typename T::RuleView(repository, rule));
                                       }
                                   });
}

/// The sieve over the transitions of the rules in play (positions into the
/// abstraction's rules, ascending), or nothing when the abstraction exceeds
/// `max_features` or the bounds of the sieve. A rule leads from the states
/// of its source memory state to those of its target memory state. `stop`
/// is ticked once per abstract state and rule in play and per transition
/// looked at, and polled once per numerical feature of each component.
template<typename T, typename F>
std::optional<BasicSieveStructuralTerminationResult<T>>
sieve(const Repository<F>& repository, const Abstraction<F>& abstraction, const std::vector<std::size_t>& in_play, std::uint64_t max_features, StopPoll& stop)
{
    const auto num_features = abstraction.features.size();
    if (num_features > std::min(max_features, max_sieve_features))
    {
        return std::nullopt;
    }
    if ((std::uint64_t { abstraction.num_memory_states() } << num_features) > max_sieve_states)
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
    const auto num_valuations = std::uint32_t { 1 } << num_features;
    const auto num_states = abstraction.num_memory_states() << num_features;
    std::vector<Transition> transitions;
    transitions.reserve(num_transitions);
    for (std::uint32_t source = 0; source < num_states; ++source)
    {
        const auto memory = source >> num_features;
        for (std::uint32_t rule = 0; rule < in_play.size(); ++rule)
        {
            stop.tick();
            const auto& abstracted = abstraction.rules[in_play[rule]];
            if (abstracted.source == memory)
            {
                const auto target_memory = abstracted.target << num_features;
                abstracted.transitions.for_each_target(source & (num_valuations - 1),
                                                       [&](std::uint32_t target) { transitions.push_back({ source, target_memory | target, rule }); });
            }
        }
    }
    const auto num_booleans = abstraction.features.get_booleans().size();
    const auto& rule_of = [&](const Transition& transition) -> const AbstractedRule<F>& { return abstraction.rules[in_play[transition.rule]]; };
    BasicSieveStructuralTerminationResult<T> result;
    while (true)
    {
        const auto components = components_of(num_states, transitions, stop);
        // The transitions inside each component, by component.
        std::vector<std::vector<Transition>> inside;
        for (const auto& transition : transitions)
        {
            stop.tick();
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
            stop.tick(internal.size());
            SccStructuralTerminationResult<F, Repository<F>> scc;
            for (std::size_t numerical = num_booleans; numerical < num_features; ++numerical)
            {
                stop.poll();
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
            std::vector<bool> on_cycles(in_play.size(), false);
            for (const auto& transition : cycles)
            {
                stop.tick();
                on_cycles[transition.rule] = true;
            }
            for (std::uint32_t rule = 0; rule < in_play.size(); ++rule)
            {
                if (on_cycles[rule])
                {
                    result.surviving_rules.emplace_back(repository, abstraction.rules[in_play[rule]].rule);
                }
            }
            result.counterexample = counterexample_of<T>(repository, abstraction, in_play, std::move(cycles), stop);
            return result;
        }
        // Only the transitions that stay inside a component can lie on a
        // cycle; the cut ones are gone.
        std::ranges::sort(cycles, polling(stop, in_transition_order));
        transitions = std::move(cycles);
    }
}

/// The incomplete test alone.
template<typename T, typename F>
BasicIncompleteStructuralTerminationResult<T> incomplete_check(const Repository<F>& repository, const PolicyInput<F>& policy, bool use_memory_scc_scope)
{
    std::vector<std::size_t> survivors;
    NeverStop never;
    return incomplete_test<T>(repository, abstract(repository, policy), use_memory_scc_scope, survivors, never);
}

/// The full test. Throws `SearchInterrupted` when the interrupt hook says
/// stop.
template<typename T, typename F>
BasicStructuralTerminationResult<T>
check(const Repository<F>& repository, const PolicyInput<F>& policy, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope)
{
    StopPoll stop;
    const auto abstraction = abstract(repository, policy);
    BasicStructuralTerminationResult<T> result;
    using Status = typename T::Status;
    std::vector<std::size_t> in_play;
    if (use_incomplete_preprocessing)
    {
        result.incomplete_result = incomplete_test<T>(repository, abstraction, use_memory_scc_scope, in_play, stop);
        if (result.incomplete_result->is_terminating())
        {
            result.status = Status::TERMINATING;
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
    result.sieve_result = sieve<T>(repository, abstraction, in_play, max_features, stop);
    const bool proved = result.sieve_result && result.sieve_result->is_terminating();
    result.status = proved ? Status::TERMINATING : Status::NON_TERMINATING;
    return result;
}

}
