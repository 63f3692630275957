/*
 * Computes the steps that lead out of an execution state, which pairs a planning state with a call
 * frame. A public method creates a Call, turns the given state into a numbered place, and tests
 * rules by evaluating features at places. Candidate targets are plain places at first; one is
 * interned in the execution repository when a step to it is built, and its phase is worked out
 * then. Feature results live in a list on the expander that a new Call clears, while the successor
 * list of the last expanded planning state is kept across calls. Callers get load, choose and
 * control steps from separate methods, and apply takes one chosen rule.
 */
#include "kr/ps/ext/execution/successor_expander.hpp"

#include "foundation/record_pool.hpp"
#include "kr/dl/ext/evaluation/context.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/ps/compatibility.hpp"
#include "kr/ps/ext/execution/errors.hpp"
#include "kr/ps/ext/execution/feature_evaluation.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "kr/ps/ext/rules.hpp"
#include "kr/ps/repository.hpp"
#include "ps/base/task_checks.hpp"
#include "ps/ext/call_arguments.hpp"
#include "qel/formalism/planning/views.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <type_traits>
#include <utility>

namespace talvo::kr::ps::ext
{

// Stepping (the kr library's execution semantics). A frame F (module M,
// memory state m, registers, arguments, caller) on a planning state s:
// - the rules of F are M's rule variants in `memory_transitions` order (a
//   variant met again skipped) whose rule leads from m; m is final when M
//   has none;
// - a rule is enabled when each of its conditions holds at (s, F); its
//   effects hold from (s, F) to (t, F') by the values at both;
// - a state is interned in the internal phase when its memory state is
//   final or a load, choose or call rule of its frame is enabled, in the
//   external phase otherwise.
// Within one method call every feature is evaluated once per planning state
// and register and argument values, whatever the memory states.

namespace
{
using Policies = ps::Repository<ExtFamilyTag>;
using RuleVariantIndex = zub::Index<ps::Rule<ExtFamilyTag>>;

/// The position of the rule kind K among the alternatives of a rule variant.
template<typename K>
constexpr std::size_t kind_v = zub::type_list_position_v<Rule<K>, RuleKinds>;

// The position compared here comes from the index of a rule variant's alternative, so the order of
// RuleKinds must match the order of those alternatives.
constexpr bool is_internal_kind(std::size_t kind) noexcept
{
    return kind == kind_v<LoadTag<kr::dl::ConceptTag>> || kind == kind_v<LoadTag<kr::dl::RoleTag>> || kind == kind_v<ChooseTag<kr::dl::ConceptTag>>
           || kind == kind_v<ChooseTag<kr::dl::RoleTag>> || kind == kind_v<CallTag>;
}

// Code that has passed this test treats a rule that is not a do rule as a sketch rule, so a
// further action kind would need its own branch in fits and transition_step.
constexpr bool is_action_kind(std::size_t kind) noexcept { return kind == kind_v<SketchTag> || kind == kind_v<DoTag>; }

/// The number of a feature kind in the evaluated-feature list.
template<typename X>
constexpr std::uint32_t category_v =
    zub::type_list_position_v<X, zub::TypeList<kr::dl::ConceptTag, kr::dl::RoleTag, ps::dl::BooleanFeature, ps::dl::NumericalFeature>>;

/// The feature kind of a feature handle's index.
template<typename I>
struct FeatureKindOf;
// Recovers X from the type of a feature index, so that call_step can pick the evaluation and the
// argument list for an argument whose kind is known only after unpacking it.
template<typename X>
struct FeatureKindOf<zub::Index<Feature<ExtFamilyTag, X>>>
{
    using type = X;
};

/// A rule of a frame: its rule variant, the position of its kind and the
/// index of the kind's rule.
struct FrameRule
{
    RuleVariantIndex variant;
    std::size_t kind;
    // A bare number that means nothing without `kind`: the typed index is rebuilt from both, as in
    // zub::Index<R>(rule.rule), where R is the type at position `kind`.
    std::uint32_t rule;
};

// Picks the list that holds arguments of category C; a category other than concept, role or
// boolean falls through to the numericals. Since call_step appends in argument order, positions
// count within one category: arguments role r, concept c, role q give roles [r, q] and concepts
// [c].
template<typename C>
auto& arguments_of(FrameArguments& arguments) noexcept
{
    if constexpr (std::is_same_v<C, kr::dl::ConceptTag>)
        return arguments.concepts;
    else if constexpr (std::is_same_v<C, kr::dl::RoleTag>)
        return arguments.roles;
    else if constexpr (std::is_same_v<C, kr::dl::BooleanTag>)
        return arguments.booleans;
    else
        return arguments.numericals;
}

// Order matters, because arguments are positional. Only indices are compared, so both lists must
// refer to the same repository.
template<typename View>
bool same_indices(const std::vector<View>& lhs, const std::vector<View>& rhs) noexcept
{
    if (lhs.size() != rhs.size())
        return false;
    for (std::size_t i = 0; i < lhs.size(); ++i)
    {
        if (lhs[i].get_index() != rhs[i].get_index())
            return false;
    }
    return true;
}

/// Whether two frames evaluate every feature alike: the same register
/// objects and the same argument denotations.
template<typename T>
bool same_values(const CallFrame<T>& lhs, const CallFrame<T>& rhs) noexcept
{
    // Compares objects by index alone, which presumes that both frames belong to the same task
    // context.
    const auto same_object = [](const auto& a, const auto& b) { return a.get_index() == b.get_index(); };
    for (std::size_t k = 0; k < RegisterBlock::count; ++k)
    {
        const auto& a = lhs.registers.concepts[k];
        const auto& b = rhs.registers.concepts[k];
        // Two empty slots are equal, while an empty and a filled one differ. Testing has_value
        // first also keeps the dereference away from an empty slot.
        if (a.has_value() != b.has_value() || (a && !same_object(*a, *b)))
            return false;
        const auto& p = lhs.registers.roles[k];
        const auto& q = rhs.registers.roles[k];
        // A role register holds an ordered pair, so (a, b) and (b, a) count as different values.
        if (p.has_value() != q.has_value() || (p && (!same_object(p->first, q->first) || !same_object(p->second, q->second))))
            return false;
    }
    // Module, memory state and caller are left out on purpose of the key: frames that differ only
    // there share their evaluated features.
    return same_indices(lhs.arguments.concepts, rhs.arguments.concepts) && same_indices(lhs.arguments.roles, rhs.arguments.roles)
           && same_indices(lhs.arguments.booleans, rhs.arguments.booleans) && same_indices(lhs.arguments.numericals, rhs.arguments.numericals);
}
}

// The working state of one public method call. It holds references into the expander and its task
// context, so it must not outlive them. Places are named by their number in m_places, and such a
// number has no meaning in another Call.
template<typename T>
class SuccessorExpander<T>::Call
{
public:
    explicit Call(SuccessorExpander& expander) :
        m_expander(expander),
        m_repository(*expander.m_task_context->execution_repository),
        m_builder(expander.m_task_context->execution_builder),
        m_policies(expander.m_program.get_repository())
    {
        // Entries are keyed by place numbers, which start again at 0 in each Call. Old entries
        // would be taken for results of unrelated places, and for the same reason two Calls on one
        // expander must not be in use at once.
        m_expander.m_evaluated.clear();
    }

    /// The place of an execution state of the task context.
    std::uint32_t place_of(const ExecutionStateView<T>& state)
    {
        // Compared by address, because an index from another repository could name a different
        // state here. The test comes before the state is unpacked.
        if (&state.get_repository() != &m_repository)
        {
            throw_execution_state_of_another_task_context();
        }
        const EvaluationContext<T> context(m_repository, m_builder, m_expander.m_program, state);
        return add(context.get_state(), context.get_frame());
    }

    /// The place of the program's entry frame on the task's initial state.
    std::uint32_t initial_place()
    {
        const auto entry = m_policies[m_expander.m_program.get_index()].entry_module;
        // The records come from pools, so each field is set or cleared explicitly before the
        // record is used for the lookup.
        zub::PooledRecord<zub::Data<RegisterValues>> registers(m_builder.get_register_values_pool());
        registers->index = {};
        registers->concept_values.reset();
        registers->role_values.reset();
        zub::PooledRecord<zub::Data<CallArguments>> arguments(m_builder.get_call_arguments_pool());
        arguments->index = {};
        arguments->concept_arguments.clear();
        arguments->role_arguments.clear();
        arguments->boolean_arguments.clear();
        arguments->numerical_arguments.clear();
        zub::PooledRecord<zub::Data<CallStack>> stack(m_builder.get_call_stack_pool());
        stack->index = {};
        stack->module = entry;
        stack->memory_state = m_policies[entry].entry_memory_state;
        // Registers and arguments are interned before the stack record, which stores their
        // indices.
        stack->registers = m_repository.get_or_create(*registers).first;
        stack->arguments = m_repository.get_or_create(*arguments).first;
        // An empty caller marks the outermost frame. return_step relies on it to tell the end of
        // the program from a return to a caller.
        stack->caller.reset();
        const CallStackView<T> frame(m_repository, m_repository.get_or_create(*stack).first);
        return add(m_expander.m_initial_state, CallFrame<T>(m_repository, m_builder, m_expander.m_program, frame));
    }

    /// Refuses a planning state that the task context's execution states
    /// cannot name.
    void require_own_state(const StateView<T>& state) const
    {
        // Places compare planning states by index alone, which is sound only while the states come
        // from one state repository.
        if (state.get_state_repository() != m_repository.get_state_repository())
        {
            throw_planning_state_of_another_task_context();
        }
    }

    /// Refuses a rule variant that no module of the program has: one of
    /// another repository or of another program.
    void require_rule_of_program(const RuleVariantView& rule) const
    {
        // Indices are compared only once the repository is known to be the same, since equal
        // indices in two repositories can name different rules. A rule of another repository falls
        // through to the throw.
        if (&rule.get_repository() == &m_policies)
        {
            for (const auto module : m_policies[m_expander.m_program.get_index()].modules)
            {
                for (const auto& group : m_policies[module].memory_transitions)
                {
                    // Sharing the repository is not enough: the rule must occur in a module of
                    // this program, though not necessarily in the module of the current frame.
                    if (std::find(group.begin(), group.end(), rule.get_index()) != group.end())
                        return;
                }
            }
        }
        throw_rule_of_another_program();
    }

    /// The rules of the place's frame.
    std::vector<FrameRule> rules_of(std::uint32_t place) const
    {
        const auto& frame = m_places[place].frame;
        const auto& module = m_policies[frame.module.get_index()];
        // Collects by a linear scan that keeps the order of the transition groups, which matters
        // because matching returns the first rule that fits. With groups [a, b] and [b, c], where
        // a and c lead from the frame's memory state and b from another, the result is [a, c].
        std::vector<RuleVariantIndex> seen;
        std::vector<FrameRule> rules;
        for (const auto& group : module.memory_transitions)
        {
            for (const auto variant : group)
            {
                // Without this test a variant listed in two groups would yield its steps twice.
                if (std::find(seen.begin(), seen.end(), variant) != seen.end())
                    continue;
                seen.push_back(variant);
                const auto& record = m_policies[variant];
                record.variant.apply(
                    [&](auto rule)
                    {
                        // The source is read from the concrete rule, whose type is known only
                        // inside apply. The position and raw index saved here let later code get
                        // back to that type.
                        if (m_policies[rule].source == frame.memory_state.get_index())
                            rules.push_back({ variant, record.variant.index(), rule.value });
                    });
            }
        }
        return rules;
    }

    bool enabled(std::uint32_t place, const FrameRule& rule)
    {
        // Finds the rule's type from the position of its kind, then reads its conditions from the
        // matching table. The conditions are a conjunction that stops at the first failure, so a
        // rule without conditions is enabled.
        return ps::detail::visit_kind_at<bool>(RuleKinds {},
                                               rule.kind,
                                               [&]<typename R>()
                                               {
                                                   for (const auto condition : m_policies[zub::Index<R>(rule.rule)].conditions)
                                                   {
                                                       if (!condition_holds(place, condition))
                                                           return false;
                                                   }
                                                   return true;
                                               });
    }

    /// Whether a load, choose or call rule of the place's frame is enabled.
    bool any_internal_enabled(std::uint32_t place, const std::vector<FrameRule>& rules)
    {
        for (const auto& rule : rules)
        {
            // The kind is tested first, so conditions of sketch and do rules are not evaluated
            // here.
            if (is_internal_kind(rule.kind) && enabled(place, rule))
                return true;
        }
        return false;
    }

    /// The steps of the load (`every` false) or choose (`every` true) rule
    /// of kind K from `place`, the place of `state`.
    template<typename K>
    void register_steps(std::uint32_t place, const ExecutionStateView<T>& state, const FrameRule& rule, bool every, std::vector<Step>& steps)
    {
        using C = typename RuleKindTraits<K>::Category;
        const auto& record = m_policies[zub::Index<Rule<K>>(rule.rule)];
        // The identifier is checked before it is used as an index into the register array and
        // before a feature is evaluated.
        const auto slot = kr::dl::semantics::check_register_identifier<C>((*m_policies.get_dl_repository())[record.reg].identifier.value);
        // Evaluated at the source place, so the candidates depend on the registers as they were
        // before the rule writes its own.
        const auto candidates = denotation<C>(place, record.feature);
        bool found = false;
        for (auto it = kr::dl::semantics::begin(candidates), last = kr::dl::semantics::end(candidates); it != last; ++it)
        {
            // Each candidate starts from a fresh copy of the source frame, so a rejected candidate
            // leaves nothing behind for the next one.
            auto frame = m_places[place].frame;
            if constexpr (std::is_same_v<C, kr::dl::ConceptTag>)
                frame.registers.concepts[slot] = *it;
            else
                frame.registers.roles[slot] = *it;
            frame.memory_state = ExtPolicyView<MemoryState>(m_policies, record.target);
            // The planning state stays the same; only the register and the memory state change.
            const auto next = add(m_places[place].state, std::move(frame));
            // Effects compare the old frame with the one holding the candidate, so a feature that
            // reads the register sees the change. Testing before step_to keeps rejected candidates
            // out of the execution repository.
            if (effects_hold(place, next, record.effects))
            {
                steps.push_back(step_to(next, ModuleProgramOutcome::applied, view(rule)));
                found = true;
                // With candidates o2, o5 and o7, of which o2 breaks an effect, a load gives one
                // step with o5, while a choose gives two steps, with o5 and o7.
                if (!every)
                    break;
            }
        }
        // An enabled rule without a fitting candidate still gives a step, a failure that stays at
        // the given state. Thus at least one step is added on a normal return, and apply depends
        // on that when it takes the front of the list.
        if (!found)
        {
            steps.push_back(step_at(state, ModuleProgramOutcome::failure, view(rule)));
        }
    }

    /// The steps of the enabled load (`choose` false) or choose rules.
    std::vector<Step> register_rule_steps(const ExecutionStateView<T>& state, bool choose)
    {
        const auto place = place_of(state);
        std::vector<FrameRule> rules;
        for (const auto& rule : rules_of(place))
        {
            // The flag selects the rule kinds here and is passed on below as `every`, so choose
            // rules enumerate their candidates and load rules stop at the first that fits.
            const bool wanted = choose ? (rule.kind == kind_v<ChooseTag<kr::dl::ConceptTag>> || rule.kind == kind_v<ChooseTag<kr::dl::RoleTag>>)
                                       : (rule.kind == kind_v<LoadTag<kr::dl::ConceptTag>> || rule.kind == kind_v<LoadTag<kr::dl::RoleTag>>);
            if (wanted && enabled(place, rule))
                rules.push_back(rule);
        }
        // Every register is checked before anything is interned.
        for (const auto& rule : rules)
        {
            check_register(rule);
        }
        std::vector<Step> steps;
        for (const auto& rule : rules)
        {
            register_rule_step(place, state, rule, choose, steps);
        }
        return steps;
    }

    /// The steps of one load or choose rule, all candidates (`every`) or the first.
    void register_rule_step(std::uint32_t place, const ExecutionStateView<T>& state, const FrameRule& rule, bool every, std::vector<Step>& steps)
    {
        using kr::dl::ConceptTag;
        using kr::dl::RoleTag;
        // The last branch takes whatever is left, so callers must have ruled out sketch, do and
        // call rules beforehand.
        if (rule.kind == kind_v<LoadTag<ConceptTag>>)
            register_steps<LoadTag<ConceptTag>>(place, state, rule, every, steps);
        else if (rule.kind == kind_v<LoadTag<RoleTag>>)
            register_steps<LoadTag<RoleTag>>(place, state, rule, every, steps);
        else if (rule.kind == kind_v<ChooseTag<ConceptTag>>)
            register_steps<ChooseTag<ConceptTag>>(place, state, rule, every, steps);
        else
            register_steps<ChooseTag<RoleTag>>(place, state, rule, every, steps);
    }

    /// `std::out_of_range` with the Ext engine's text for a load or choose
    /// rule whose register is not one of the four slots.
    void check_register(const FrameRule& rule) const
    {
        ps::detail::visit_kind_at<bool>(RuleKinds {},
                                        rule.kind,
                                        [&]<typename R>()
                                        {
                                            // Rules without a register pass unchecked. The test
                                            // has to be made at compile time, because the lambda
                                            // is instantiated for the other kinds too and their
                                            // records need not have a `reg` field.
                                            if constexpr (RegisterRule<R>)
                                            {
                                                using C = typename RuleKindTraits<typename RuleKindOf<R>::type>::Category;
                                                const auto& record = m_policies[zub::Index<R>(rule.rule)];
                                                kr::dl::semantics::check_register_identifier<C>((*m_policies.get_dl_repository())[record.reg].identifier.value);
                                            }
                                            return true;
                                        });
    }

    /// The step of the call rule from `place`, the place of `state`.
    Step call_step(std::uint32_t place, const ExecutionStateView<T>& state, const FrameRule& rule)
    {
        const auto& record = m_policies[zub::Index<Rule<CallTag>>(rule.rule)];
        // A call names its callee by symbol, so a missing module shows up only here and becomes an
        // outcome of the step instead of an exception.
        const auto callee = find_module(record.callee);
        if (!callee)
        {
            return step_at(state, ModuleProgramOutcome::malformed_call, view(rule));
        }
        const auto& module = m_policies[*callee];
        // Counts are compared per argument kind, not just in total: one concept and one role do
        // not satisfy a module that declares two concepts. After this test the argument lists
        // built below have the declared lengths.
        if (count_arguments(record.arguments, [](const CallArgument& argument) { return argument.index(); }) != declared_argument_counts(module))
        {
            return step_at(state, ModuleProgramOutcome::malformed_call, view(rule));
        }
        // Tested after the two malformed cases, so a malformed call is reported as such even at
        // the depth limit. With a limit of 3, a frame that has two callers already counts 3 and
        // may not call again.
        if (chain_length(m_places[place].frame) >= call_depth_limit)
        {
            // The run is cut here, not refuted: its step names the bound.
            return step_at(state, ModuleProgramOutcome::out_of_states, view(rule));
        }
        FrameArguments arguments;
        for (const auto& argument : record.arguments)
        {
            argument.apply(
                [&](auto feature)
                {
                    using X = typename FeatureKindOf<decltype(feature)>::type;
                    // Arguments are evaluated at the caller's place, with the caller's registers
                    // and arguments, and handed over as finished denotations. The callee therefore
                    // does not evaluate them again in its own frame.
                    arguments_of<FeatureCategory<X>>(arguments).push_back(denotation<X>(place, feature));
                });
        }
        auto caller = m_places[place].frame;
        // The caller is stored with its memory state already moved to the rule's target. When the
        // callee finishes, return_step restores this frame as it is, and execution goes on after
        // the call instead of repeating it.
        caller.memory_state = ExtPolicyView<MemoryState>(m_policies, record.target);
        // Starts from a copy of the current frame and then replaces caller, module, memory state,
        // registers and arguments.
        auto frame = m_places[place].frame;
        frame.caller = caller.intern();
        frame.module = ExtPolicyView<Module>(m_policies, *callee);
        frame.memory_state = ExtPolicyView<MemoryState>(m_policies, module.entry_memory_state);
        // The callee begins with empty registers. The caller's registers are kept in its interned
        // frame and come back with it.
        frame.registers = {};
        frame.arguments = std::move(arguments);
        return step_to(add(m_places[place].state, std::move(frame)), ModuleProgramOutcome::applied, view(rule));
    }

    /// The steps from a final memory state: back to the caller, or success
    /// or failure of the program by the goal.
    Step return_step(std::uint32_t place, const ExecutionStateView<T>& state)
    {
        // This reference stays valid across the add below, because appending to a deque does not
        // move its elements.
        const auto& here = m_places[place];
        if (here.frame.caller)
        {
            // Control goes back to the stored caller frame, but on the planning state the callee
            // ended in, so the callee's actions persist while its registers and arguments are
            // dropped.
            const auto back = add(here.state, CallFrame<T>(m_repository, m_builder, m_expander.m_program, *here.frame.caller));
            return step_to(back, ModuleProgramOutcome::restored_caller, std::nullopt);
        }
        // The goal is consulted only when the outermost frame is in a final memory state, and the
        // step stays at the given execution state.
        return step_at(state, goal_holds(here.state) ? ModuleProgramOutcome::success : ModuleProgramOutcome::failure, std::nullopt);
    }

    /// The first enabled sketch or do rule of `rules` that fits the
    /// transition by `action` to `target`.
    std::optional<FrameRule> matching(std::uint32_t place, const std::vector<FrameRule>& rules, const ActionView& action, const StateView<T>& target)
    {
        for (const auto& rule : rules)
        {
            // Ordered so that a failed early test spares the later ones: fits adds a place for the
            // target and may evaluate features there.
            if (is_action_kind(rule.kind) && enabled(place, rule) && fits(place, rule, action, target))
                return rule;
        }
        return std::nullopt;
    }

    /// Whether the sketch or do rule fits the transition from `place` by
    /// `action` to `target`.
    bool fits(std::uint32_t place, const FrameRule& rule, const ActionView& action, const StateView<T>& target)
    {
        if (rule.kind == kind_v<DoTag>)
        {
            const auto& record = m_policies[zub::Index<Rule<DoTag>>(rule.rule)];
            // The action is compared first, so a do rule for another action adds no target place.
            // Effects are then checked on the target with the frame moved to the rule's target
            // memory state and its registers unchanged.
            return do_fits(place, record, action) && effects_hold(place, moved(place, target, record.target), record.effects);
        }
        const auto& record = m_policies[zub::Index<Rule<SketchTag>>(rule.rule)];
        return effects_hold(place, moved(place, target, record.target), record.effects);
    }

    /// The step of a sketch or do rule that fits the transition.
    Step transition_step(std::uint32_t place, const FrameRule& rule, const ActionView& action, const StateView<T>& target)
    {
        // The target memory state must be the one that fits used, so that the step leads to the
        // frame whose effects were tested.
        const auto memory_state = rule.kind == kind_v<DoTag> ? m_policies[zub::Index<Rule<DoTag>>(rule.rule)].target : m_policies[zub::Index<Rule<SketchTag>>(rule.rule)].target;
        const auto& source = m_places[place].state;
        // The cost is taken at the source state, before the action is applied.
        const double cost = m_expander.m_task_context->search_context->task->get_action_cost(source, action);
        return step_to(moved(place, target, memory_state), ModuleProgramOutcome::applied, view(rule), datasets::StateGraphEdgeLabel { {}, action, cost });
    }

    /// The labeled successor nodes of the place's planning state.
    const std::vector<qel::planning::LabeledNode<T>>& successors(std::uint32_t place)
    {
        const auto& state = m_places[place].state;
        // Remembers one planning state only. Frames and memory states do not matter to the
        // generator, so walking through internal steps on the same planning state reuses the list.
        // The returned reference is overwritten by a request for a different state.
        if (m_expander.m_successors_of != state.get_index())
        {
            m_expander.m_successors = m_expander.m_task_context->search_context->successor_generator->get_labeled_successor_nodes(qel::planning::Node<T>(state, 0.0));
            // Set after the list has been assigned: if the generator throws, the old key still
            // belongs to the old list.
            m_expander.m_successors_of = state.get_index();
        }
        return m_expander.m_successors;
    }

    RuleVariantView view(const FrameRule& rule) const { return RuleVariantView(m_policies, rule.variant); }

    /// A step to the execution state of `place`, interned in its phase.
    Step step_to(std::uint32_t place, ModuleProgramOutcome outcome, std::optional<RuleVariantView> rule, std::optional<datasets::StateGraphEdgeLabel> transition = std::nullopt)
    {
        return step_at(intern(place), outcome, rule, transition);
    }

    // Takes an execution state that already exists and interns nothing, which suits outcomes that
    // stay where they are. Steps to a new place go through step_to.
    static Step step_at(const ExecutionStateView<T>& target,
                        ModuleProgramOutcome outcome,
                        std::optional<RuleVariantView> rule,
                        std::optional<datasets::StateGraphEdgeLabel> transition = std::nullopt)
    {
        Step step;
        step.outcome = outcome;
        step.target = target;
        step.state_transition = std::move(transition);
        step.rule = rule;
        return step;
    }

    /// The execution state of `place`: its frame interned first (register
    /// values and arguments, then the call stack), then the state.
    ExecutionStateView<T> intern(std::uint32_t place)
    {
        const auto rules = rules_of(place);
        // An empty rule list, meaning a final memory state, settles the phase without evaluating a
        // condition. Otherwise conditions are evaluated at the target place itself, so building a
        // step may evaluate features there.
        const auto phase = rules.empty() || any_internal_enabled(place, rules) ? ExecutionPhase::INTERNAL : ExecutionPhase::EXTERNAL;
        const auto& here = m_places[place];
        const auto stack = here.frame.intern();
        zub::PooledRecord<zub::Data<ExecutionState<T>>> record(m_builder.get_execution_state_pool());
        record->index = {};
        record->program = m_expander.m_program.get_index();
        record->state = zub::Index<qel::planning::State<T>>(here.state.get_index());
        record->call_stack = stack.get_index();
        // The phase is part of the interned record. It follows from the frame and the planning
        // state, so reaching the same pair by different rules gives the same phase.
        record->phase = phase;
        return ExecutionStateView<T>(m_repository, m_repository.get_or_create(*record).first);
    }

private:
    // A planning state with a frame that need not have been interned. It lets a possible target be
    // tested before the repository has to hold it.
    struct Place
    {
        StateView<T> state;
        CallFrame<T> frame;
        /// The first place of the call with the same planning state and
        /// values: the key of its evaluated features.
        std::uint32_t values;
    };

    // Appends without looking for an equal place, so one state and frame may have several numbers;
    // what they share is `values`. If place 1 holds state t and place 2 holds t with the same
    // registers and arguments but another memory state, place 2 gets values 1 and reuses the
    // features evaluated for place 1.
    std::uint32_t add(StateView<T> state, CallFrame<T> frame)
    {
        const auto number = static_cast<std::uint32_t>(m_places.size());
        auto values = number;
        for (const auto& place : m_places)
        {
            if (place.state.get_index() == state.get_index() && same_values(place.frame, frame))
            {
                // Copies the key of the match rather than its number. The first match is enough,
                // since places with equal values carry the same key.
                values = place.values;
                break;
            }
        }
        m_places.push_back(Place { std::move(state), std::move(frame), values });
        return number;
    }

    /// The place of `place`'s frame at memory state `memory_state` on `state`.
    std::uint32_t moved(std::uint32_t place, const StateView<T>& state, zub::Index<MemoryState> memory_state)
    {
        // Works on a copy, so the source place stays available for the comparison of before and
        // after in effects_hold.
        auto frame = m_places[place].frame;
        frame.memory_state = ExtPolicyView<MemoryState>(m_policies, memory_state);
        return add(state, std::move(frame));
    }

    /// The feature's denotation at the place, evaluated once per call.
    template<typename X>
    FeatureDenotationView<X> denotation(std::uint32_t place, zub::Index<Feature<ExtFamilyTag, X>> feature)
    {
        using Index = zub::Index<kr::dl::semantics::Denotation<FeatureCategory<X>>>;
        const auto& here = m_places[place];
        auto& evaluated = m_expander.m_evaluated;
        for (const auto& entry : evaluated)
        {
            // The kind is part of the key because the list mixes four kinds whose raw indices
            // overlap: concept feature 3 and role feature 3 are different features.
            if (entry.place == here.values && entry.category == category_v<X> && entry.feature == feature.value)
                return FeatureDenotationView<X>(m_expander.m_environment.denotation_repository, Index(entry.denotation));
        }
        const auto result = evaluate_feature_denotation(FeatureView<X>(m_policies, feature), here.state, here.frame, m_expander.m_environment);
        // Stored only after the evaluation has returned, so an evaluation that throws leaves no
        // entry.
        evaluated.push_back({ here.values, category_v<X>, feature.value, result.get_index().value });
        return result;
    }

    template<typename X>
    FeatureValue<X> value(std::uint32_t place, zub::Index<Feature<ExtFamilyTag, X>> feature)
    {
        return denotation<X>(place, feature).get_data().value;
    }

    bool condition_holds(std::uint32_t place, zub::Index<ConditionVariant<ExtFamilyTag>> condition)
    {
        // A condition is unpacked in two stages: the variant gives a concrete condition, and that
        // gives the position of its kind with an index into the table of that kind.
        const auto concrete = m_policies[condition].variant.apply([](auto held) { return held; });
        const auto [position, index] = ps::detail::held(m_policies[concrete].variant);
        return ps::detail::visit_kind_at<bool>(ConditionKinds<ExtFamilyTag, DlTag> {},
                                               position,
                                               [&]<typename Kind>()
                                               {
                                                   using K = typename KindOf<Kind>::kind;
                                                   using X = typename KindOf<Kind>::feature;
                                                   // The type found at `position` fixes both the test
                                                   // and the feature kind: positive and negative read
                                                   // the value as a truth value, the other two compare
                                                   // it with zero.
                                                   const auto v = value<X>(place, m_policies[zub::Index<Kind>(index)].feature);
                                                   if constexpr (std::is_same_v<K, ps::dl::Positive>)
                                                       return bool(v);
                                                   else if constexpr (std::is_same_v<K, ps::dl::Negative>)
                                                       return !v;
                                                   else if constexpr (std::is_same_v<K, ps::dl::EqualZero>)
                                                       return v == 0;
                                                   else
                                                       return v != 0;
                                               });
    }

    // The effects are a conjunction that stops at the first failure, and an empty list holds.
    // Features that no effect mentions are not looked at, so they may change freely.
    bool effects_hold(std::uint32_t source, std::uint32_t target, const EffectList& effects)
    {
        for (const auto effect : effects)
        {
            const auto concrete = m_policies[effect].variant.apply([](auto held) { return held; });
            const auto [position, index] = ps::detail::held(m_policies[concrete].variant);
            const bool holds = ps::detail::visit_kind_at<bool>(EffectKinds<ExtFamilyTag, DlTag> {},
                                                               position,
                                                               [&]<typename Kind>()
                                                               {
                                                                   using K = typename KindOf<Kind>::kind;
                                                                   using X = typename KindOf<Kind>::feature;
                                                                   const auto feature = m_policies[zub::Index<Kind>(index)].feature;
                                                                   // Positive and negative effects look at the target
                                                                   // alone: a feature that was already true before the
                                                                   // step satisfies a positive effect.
                                                                   const auto after = value<X>(target, feature);
                                                                   if constexpr (std::is_same_v<K, ps::dl::Positive>)
                                                                       return bool(after);
                                                                   else if constexpr (std::is_same_v<K, ps::dl::Negative>)
                                                                       return !after;
                                                                   else
                                                                   {
                                                                       // Read only by the effects that compare two values,
                                                                       // which spares an evaluation at the source for the
                                                                       // others.
                                                                       const auto before = value<X>(source, feature);
                                                                       if constexpr (std::is_same_v<K, ps::dl::Increases>)
                                                                           return before < after;
                                                                       else if constexpr (std::is_same_v<K, ps::dl::Decreases>)
                                                                           return after < before;
                                                                       else
                                                                           return before == after;
                                                                   }
                                                               });
            if (!holds)
                return false;
        }
        return true;
    }

    /// Whether the action is the do rule's: its name, its arity, and each of
    /// its objects in the denotation of the rule's argument at that position.
    bool do_fits(std::uint32_t place, const zub::Data<Rule<DoTag>>& record, const ActionView& action)
    {
        using qel::formalism::Repository;
        using Schema = qel::formalism::planning::Action<qel::LiftedTag>;
        // The schema and the objects are looked up starting from the action's own repository, not
        // from the policy repository that holds the rule.
        const auto* layer = &action.get_repository();
        const auto binding = action.get_index();
        const auto& schema = Repository::lookup<Schema>(layer, binding.get_relation());
        // Policy and task keep separate repositories, so schemas are matched by name and not by
        // index.
        if (schema.name.view() != record.action_name.view())
            return false;
        const auto objects = Repository::lookup_row<Schema>(layer, binding);
        // This bounds the loop below. The row may hold more objects than the original arity: with
        // arity 2 and a row of 3, the first two are tested and the third is ignored. With arity 0,
        // the name alone decides.
        if (record.arguments.size() != schema.original_arity || objects.size() < schema.original_arity)
            return false;
        for (std::size_t i = 0; i < record.arguments.size(); ++i)
        {
            const auto bits = kr::dl::semantics::concept_bits(denotation<kr::dl::ConceptTag>(place, record.arguments[i]));
            // An object index beyond the end of the bitset counts as not contained, and the size
            // test has to come first to keep the bit access in range.
            if (objects[i] >= bits.size() || !bits.test(objects[i]))
                return false;
        }
        return true;
    }

    std::optional<zub::Index<Module>> find_module(zub::Index<ModuleSymbol> symbol) const
    {
        // Looks only among the modules of this program, since the repository may hold others, and
        // takes the first with the symbol.
        for (const auto module : m_policies[m_expander.m_program.get_index()].modules)
        {
            if (m_policies[module].symbol == symbol)
                return module;
        }
        return std::nullopt;
    }

    /// The number of frames in the frame's chain, itself included, counted
    /// up to the call-depth limit.
    std::uint32_t chain_length(const CallFrame<T>& frame) const
    {
        std::uint32_t length = 1;
        // Stopping at the limit bounds the walk on deep stacks. The result is exact below the
        // limit, and equal to it for a chain of that length or longer, which is all call_step
        // needs to know.
        for (auto caller = frame.caller; caller && length < call_depth_limit; caller = get_caller(*caller))
        {
            ++length;
        }
        return length;
    }

    bool goal_holds(const StateView<T>& state) const
    {
        const auto& states = *state.get_state_repository();
        const auto& goal = m_expander.m_goal_strategy;
        // The static part is tested against the task and the dynamic part against the state's
        // data; both must hold.
        return goal.is_static_goal_satisfied(*states.get_task()) && goal.is_dynamic_goal_satisfied(state, states.get_state_data(state.get_index()));
    }

    SuccessorExpander& m_expander;
    ExecutionRepository<T>& m_repository;
    ExecutionBuilder<T>& m_builder;
    // Rules, conditions, effects and modules are read from this repository, so a bare index in
    // this class refers to it unless another repository is named.
    const Policies& m_policies;
    /// Stable while the call adds places.
    std::deque<Place> m_places;
};

namespace
{
// Takes the pointer by reference so that it can check the program against the context first and
// then move the pointer on. A mismatch throws out of the constructor's initializer list.
template<typename T>
std::shared_ptr<TaskContext<T>> checked(std::shared_ptr<TaskContext<T>>& task_context, const ExtPolicyView<ModuleProgram>& program)
{
    ps::base::require_task_policy(program, *task_context->execution_repository->get_policy_repository(), "program", "Ext");
    return std::move(task_context);
}
}

template<typename T>
SuccessorExpander<T>::SuccessorExpander(std::shared_ptr<TaskContext<T>> task_context, ExtPolicyView<ModuleProgram> program) :
    m_task_context(checked(task_context, program)),
    m_program(program),
    m_goal_strategy(qel::formalism::planning::get_goal(m_task_context->search_context->task->get_formalism_task())),
    m_initial_state(m_task_context->execution_repository->get_state_repository()->get_or_create_initial_state()),
    m_environment(*m_task_context, program)
{
}

template<typename T>
ExecutionStateView<T> SuccessorExpander<T>::initial_state()
{
    Call call(*this);
    // The entry place goes through the same interning as the target of a step, so the initial
    // state gets its phase by the same rule.
    return call.intern(call.initial_place());
}

template<typename T>
std::vector<qel::planning::LabeledNode<T>> SuccessorExpander<T>::labeled_successors(const ExecutionStateView<T>& state)
{
    Call call(*this);
    // Returns a copy of the kept list, so a later expansion does not change what the caller holds.
    // Rules and phase are not consulted: these are the successors of the planning state as such.
    return call.successors(call.place_of(state));
}

template<typename T>
auto SuccessorExpander<T>::load_steps(const ExecutionStateView<T>& state) -> std::vector<Step>
{
    Call call(*this);
    return call.register_rule_steps(state, false);
}

template<typename T>
auto SuccessorExpander<T>::choose_steps(const ExecutionStateView<T>& state) -> std::vector<Step>
{
    Call call(*this);
    return call.register_rule_steps(state, true);
}

template<typename T>
auto SuccessorExpander<T>::control_steps(const ExecutionStateView<T>& state) -> std::vector<Step>
{
    Call call(*this);
    const auto place = call.place_of(state);
    const auto rules = call.rules_of(place);
    if (rules.empty())
    {
        // A final memory state gives exactly one step, a return to the caller or the end of the
        // program.
        return { call.return_step(place, state) };
    }
    std::vector<Step> steps;
    bool internal = false;
    for (const auto& rule : rules)
    {
        if (!is_internal_kind(rule.kind) || !call.enabled(place, rule))
            continue;
        // Set for enabled load and choose rules too, although they add no step here. If they are
        // the only enabled internal rules, the result is empty and their steps come from
        // load_steps and choose_steps.
        internal = true;
        if (rule.kind == kind_v<CallTag>)
            steps.push_back(call.call_step(place, state, rule));
    }
    if (!internal)
    {
        bool leads_on = false;
        // Searches for one successor that some sketch or do rule accepts and stops there, because
        // only its existence matters. If there is one, the result is empty; otherwise a single
        // step reports the dead end.
        for (const auto& node : call.successors(place))
        {
            if (call.matching(place, rules, node.label, node.node.state))
            {
                leads_on = true;
                break;
            }
        }
        if (!leads_on)
            steps.push_back(Call::step_at(state, ModuleProgramOutcome::no_applicable_action, std::nullopt));
    }
    return steps;
}

template<typename T>
std::optional<RuleVariantView> SuccessorExpander<T>::matching_rule(const ExecutionStateView<T>& state, const ActionView& action, StateView<T> target_state)
{
    Call call(*this);
    const auto place = call.place_of(state);
    // Checked before the target is used in a place, where it would be compared with other states
    // by index alone.
    call.require_own_state(target_state);
    // If several rules fit the transition, the first in frame order is reported.
    if (const auto rule = call.matching(place, call.rules_of(place), action, target_state))
    {
        return call.view(*rule);
    }
    return std::nullopt;
}

template<typename T>
auto SuccessorExpander<T>::apply(const ExecutionStateView<T>& state, const RuleVariantView& rule, std::optional<ActionView> action, std::optional<StateView<T>> target_state)
    -> std::optional<Step>
{
    Call call(*this);
    const auto place = call.place_of(state);
    if (target_state)
    {
        call.require_own_state(*target_state);
    }
    // Errors and refusals are kept apart: a foreign state or rule throws, while a rule of this
    // program that cannot be taken from here gives an empty result.
    call.require_rule_of_program(rule);
    const auto rules = call.rules_of(place);
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const FrameRule& candidate) { return candidate.variant == rule.get_index(); });
    // A rule is missing from the frame's list if it belongs to another module or leads from
    // another memory state.
    if (found == rules.end() || !call.enabled(place, *found))
    {
        return std::nullopt;
    }
    if (is_action_kind(found->kind))
    {
        // Sketch and do rules need both the action and its target state. The effects are tested
        // again here, so the caller need not have asked matching_rule first.
        if (!action || !target_state || !call.fits(place, *found, *action, *target_state))
            return std::nullopt;
        return call.transition_step(place, *found, *action, *target_state);
    }
    // Load, choose and call rules leave the planning state alone, so a supplied action or target
    // contradicts the rule and the request is refused.
    if (action || target_state)
    {
        return std::nullopt;
    }
    if (found->kind == kind_v<CallTag>)
    {
        return call.call_step(place, state, *found);
    }
    std::vector<Step> steps;
    // Passing false makes a choose rule behave like a load here: it takes the first candidate that
    // fits. The other candidates are available through choose_steps.
    call.register_rule_step(place, state, *found, false, steps);
    return std::move(steps.front());
}

// The member definitions are in a source file, so other translation units can link only against
// the tags instantiated here; a new tag needs its own line.
template class SuccessorExpander<qel::GroundTag>;
template class SuccessorExpander<qel::LiftedTag>;

}
