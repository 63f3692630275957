#pragma once

#include "core/model.hpp"
#include "core/relation.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qel::core
{
inline constexpr std::uint32_t unbound = 0xFFFFFFFF;

/// A literal of a conjunctive query: its terms over a relation. A positive
/// literal matches the tuples with ids in [begin, end); a negative one holds
/// when no tuple of the relation matches.
struct JoinLiteral
{
    const Relation* relation = nullptr;
    std::span<const TermRef> terms;
    std::uint32_t begin = 0;
    std::uint32_t end = Relation::none;  ///< `none`: up to the relation's size when the join starts

    /// The ids a positive literal matches at present.
    std::pair<std::uint32_t, std::uint32_t> range() const
    {
        const auto size = relation->size();
        const auto last = end == Relation::none ? size : std::min(end, size);
        return { std::min(begin, last), last };
    }
};

/// A conjunctive query: the assignments of objects to `num_variables`
/// variables under which every positive literal matches a tuple and no
/// negative one does. Variables that no positive literal binds range over
/// objects 0 .. `num_objects` - 1.
struct JoinQuery
{
    std::span<const JoinLiteral> positives;
    std::span<const JoinLiteral> negatives;
    std::uint32_t num_variables = 0;
    std::uint32_t num_objects = 0;
    /// The positive literal to start from (semi-naive evaluation starts from
    /// the new tuples); otherwise the order is the estimated cheapest.
    std::optional<std::uint32_t> first;
};

class Joiner;

/// A join's progress hook that does nothing: the joins of a search pay
/// nothing for the hook that grounding's joins take.
struct NoJoinProgress
{
    void operator()() const noexcept {}
};

/// The order in which a join binds the variables of a query: made for the
/// query's literals and the variables bound before it starts, valid for any
/// contents of the relations.
class JoinPlan
{
    friend class Joiner;

    enum class StepKind : std::uint8_t
    {
        MATCH,    ///< bind the variables of a positive literal from a matching tuple
        OBJECT,   ///< bind a variable to each object in turn
        EXCLUDE,  ///< test that a negative literal's tuple is absent
    };

    struct Step
    {
        StepKind kind;
        std::uint32_t item;            ///< literal number, or variable for OBJECT
        std::uint64_t mask = 0;        ///< MATCH: the positions bound before the step
        std::uint32_t key_offset = 0;  ///< MATCH: where the step's key goes in the joiner's keys
    };

    std::vector<Step> m_steps;
    std::uint32_t m_key_size = 0;
    std::uint32_t m_tuple_size = 0;
};

/// The plans of one query, by the magnitudes (bit widths) of the ranges of
/// its positive literals when each was made: a query whose relations have
/// sizes of magnitudes met before runs in the plan made then. Plans are made
/// for the same variables bound before the join every time.
class PlanCache
{
public:
    /// The plan for the query's present ranges, made on first need.
    const JoinPlan& get(Joiner& joiner, const JoinQuery& query, const std::vector<std::uint32_t>& binding);

private:
    /// Plans kept at most; past them the oldest is made again.
    static constexpr std::size_t max_plans = 16;

    struct Entry
    {
        std::vector<std::uint8_t> magnitudes;
        JoinPlan plan;
    };

    std::vector<Entry> m_entries;
    std::size_t m_next_replaced = 0;
    std::vector<std::uint8_t> m_magnitudes;
    JoinPlan m_made;  ///< a plan being made, then the buffers of the one it replaced
};

/// Evaluates conjunctive queries by nested look-ups in the relations' hash
/// indexes. The order of the literals is chosen greedily from the sizes of
/// the relations and the objects they hold: a literal whose variables are
/// all bound is a test and comes as early as it can; negative literals are
/// tested as soon as their variables are bound. A run keeps where it stands
/// at each step of its plan in a list of its own, so that a query of any
/// length takes no room on the thread's stack. The buffers are reused by
/// every run: one joiner serves one thread, and `visit` never runs the same
/// joiner again.
class Joiner
{
public:
    /// Calls `visit(binding)` once per assignment that extends `binding`
    /// (entries `unbound` where free; resized to the query's variables) and
    /// satisfies the query, in an order planned for the relations' present
    /// sizes. `binding` is restored before `run` returns. The relations must
    /// not change during the run.
    template<typename Visit>
    void run(const JoinQuery& query, std::vector<std::uint32_t>& binding, Visit&& visit)
    {
        binding.resize(query.num_variables, unbound);
        plan(query, binding, m_plan);
        run(query, m_plan, binding, visit);
    }

    /// The same in the order of `plan`, made for this query and for the
    /// variables that `binding` binds. `progress()` runs before each tuple
    /// tried and each object bound, so that a long join calls out however
    /// few assignments it yields; where it (or `visit`) throws, the run ends
    /// with `binding` as it stands, and the joiner serves later runs.
    template<typename Visit, typename Progress = NoJoinProgress>
    void run(const JoinQuery& query, const JoinPlan& plan, std::vector<std::uint32_t>& binding, Visit&& visit, Progress&& progress = {})
    {
        binding.resize(query.num_variables, unbound);
        const auto& steps = plan.m_steps;
        if (steps.empty())
        {
            visit(static_cast<const std::vector<std::uint32_t>&>(binding));
            return;
        }
        m_keys.resize(plan.m_key_size);
        m_tuple.resize(plan.m_tuple_size);
        // A variable is bound at most once in a branch: the trail holds them all.
        m_trail.resize(query.num_variables);
        m_trail_size = 0;
        m_frames.resize(steps.size());
        // Depth first: each step tries its alternatives in turn, the steps
        // after it run for each one that holds.
        std::size_t depth = 0;
        enter(query, steps[0], m_frames[0], binding);
        while (true)
        {
            if (next_alternative(query, steps[depth], m_frames[depth], binding, progress))
            {
                if (++depth < steps.size())
                {
                    enter(query, steps[depth], m_frames[depth], binding);
                    continue;
                }
                visit(static_cast<const std::vector<std::uint32_t>&>(binding));
                --depth;
            }
            else if (depth-- == 0)
            {
                return;
            }
        }
    }

    /// Orders the query's literals for the relations' present sizes, the
    /// variables that `binding` binds taken as bound. A literal's estimate is
    /// made again only where a variable that it reads is bound, so that a
    /// body of n literals is planned in about n log n.
    void plan(const JoinQuery& query, const std::vector<std::uint32_t>& binding, JoinPlan& plan);

private:
    using StepKind = JoinPlan::StepKind;

    /// Where a run stands at one step of its plan.
    struct Frame
    {
        Relation::Candidates candidates;  ///< MATCH: the tuples left to try
        std::uint32_t next = 0;           ///< OBJECT: the object to bind next; EXCLUDE: 1 once tested
        std::uint32_t mark = 0;           ///< MATCH: the trail's size before the step bound anything
    };

    static std::uint32_t object_of(const TermRef& term, const std::vector<std::uint32_t>& binding) { return term.is_variable ? binding[term.value] : term.value; }

    /// Starts the step afresh, for the variables bound before it.
    void enter(const JoinQuery& query, const JoinPlan::Step& step, Frame& frame, const std::vector<std::uint32_t>& binding)
    {
        frame.next = 0;
        if (step.kind != StepKind::MATCH)
            return;
        const auto& literal = query.positives[step.item];
        auto* key = m_keys.data() + step.key_offset;
        std::size_t key_size = 0;
        for (auto bits = step.mask; bits != 0; bits &= bits - 1)
            key[key_size++] = object_of(literal.terms[static_cast<std::size_t>(std::countr_zero(bits))], binding);
        const auto [begin, end] = literal.range();
        frame.candidates = literal.relation->candidates(step.mask, std::span(key, key_size), begin, end);
        frame.mark = m_trail_size;
    }

    /// Undoes what the step's last alternative bound and binds its next one:
    /// false, with the step's variables unbound, where none is left.
    template<typename Progress>
    bool next_alternative(const JoinQuery& query, const JoinPlan::Step& step, Frame& frame, std::vector<std::uint32_t>& binding, Progress& progress)
    {
        if (step.kind == StepKind::MATCH) [[likely]]
        {
            const auto& literal = query.positives[step.item];
            while (true)
            {
                while (m_trail_size != frame.mark)
                    binding[m_trail[--m_trail_size]] = unbound;
                const auto id = frame.candidates.next();
                if (id == Relation::none)
                    return false;
                progress();
                if (unify(literal, literal.relation->tuple(id), binding))
                    return true;
            }
        }
        if (step.kind == StepKind::OBJECT)
        {
            if (frame.next == query.num_objects)
            {
                binding[step.item] = unbound;
                return false;
            }
            progress();
            binding[step.item] = frame.next++;
            return true;
        }
        if (frame.next != 0)
            return false;
        frame.next = 1;
        const auto& literal = query.negatives[step.item];
        auto* objects = m_tuple.data();
        for (std::size_t i = 0; i < literal.terms.size(); ++i)
            objects[i] = object_of(literal.terms[i], binding);
        return !literal.relation->contains(std::span(objects, literal.terms.size()));
    }

    /// Binds the literal's unbound variables to the tuple's objects, pushing
    /// them on the trail; false where a bound term differs.
    bool unify(const JoinLiteral& literal, std::span<const std::uint32_t> objects, std::vector<std::uint32_t>& binding)
    {
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            const auto& term = literal.terms[i];
            if (!term.is_variable)
            {
                if (term.value != objects[i])
                    return false;
                continue;
            }
            auto& slot = binding[term.value];
            if (slot == unbound)
            {
                slot = objects[i];
                m_trail[m_trail_size++] = term.value;
            }
            else if (slot != objects[i])
            {
                return false;
            }
        }
        return true;
    }

    JoinPlan m_plan;
    std::vector<Frame> m_frames;
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint32_t> m_tuple;
    std::vector<std::uint32_t> m_trail;  ///< the variables bound by the MATCH steps under way, in the order bound
    std::uint32_t m_trail_size = 0;
    // The buffers of `plan`; flags by variable or literal, one byte each.
    std::vector<std::uint8_t> m_bound;
    std::vector<std::uint8_t> m_placed;
    std::vector<std::uint8_t> m_touched;
    std::vector<std::uint32_t> m_touched_list;
    std::vector<std::uint32_t> m_first_use;
    std::vector<std::uint32_t> m_uses;
    std::vector<std::uint32_t> m_num_unbound;
    std::vector<std::uint32_t> m_ready;
    std::vector<double> m_estimates;
    std::vector<std::pair<double, std::uint32_t>> m_queue;
};
}
