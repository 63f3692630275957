#include "kr/dl/cnf_grammar/generate.hpp"

#include "foundation/deadline.hpp"
#include "foundation/stack_room.hpp"
#include "foundation/step_pace.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/cached_evaluation.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "kr/repository_readers.hpp"
#include "reader/created_records.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::kr::dl::cnf_grammar
{

namespace
{
using B = BaseFamilyTag;
using NormalForm = FamilyTag<B>;
using Categories = zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag>;

/// The most children a Base kind has (n_distance): a constructor of
/// complexity k has children of complexity at most k - 1 in total, split
/// over at most this many.
constexpr std::uint64_t max_children = 3;


template<typename C>
using Feature = zub::Index<dl::Constructor<B, C>>;
template<typename C>
using Symbol = zub::Index<NonTerminal<B, C>>;

/// The kept features of category C that each non-terminal derives, by
/// complexity, each once per non-terminal. Read by position: adding may move
/// the lists.
template<typename C>
class Members
{
public:
    std::size_t count(Symbol<C> symbol, std::uint64_t complexity) const
    {
        const auto found = m_entries.find(symbol.value);
        return found == m_entries.end() || complexity >= found->second.levels.size() ? 0 : found->second.levels[complexity].size();
    }

    Feature<C> get(Symbol<C> symbol, std::uint64_t complexity, std::size_t position) const { return m_entries.at(symbol.value).levels[complexity][position]; }

    /// Adds `feature` to the features of `symbol`; false when it is there.
    bool add(Symbol<C> symbol, std::uint64_t complexity, Feature<C> feature)
    {
        auto& entry = m_entries[symbol.value];
        if (!entry.present.insert(feature.value).second)
        {
            return false;
        }
        if (entry.levels.size() <= complexity)
        {
            entry.levels.resize(complexity + 1);
        }
        entry.levels[complexity].push_back(feature);
        return true;
    }

private:
    struct Entry
    {
        std::vector<std::vector<Feature<C>>> levels;
        boost::unordered_flat_set<std::uint32_t> present;
    };
    boost::unordered_flat_map<std::uint32_t, Entry> m_entries;
};

/// The clock as the candidates' evaluations read it, for the deadline and
/// for the stop check. One evaluation on a state mostly costs a few reads of
/// the clock, but on large states it may take milliseconds. Under a budget
/// the clock is read after each candidate's first evaluation, then after
/// every `quick_pace` evaluations while those between two reads took less
/// than `quick`, and after each one otherwise, and after each candidate; a
/// candidate met before counts a step of `zub::StopPoll::tick`. With a check
/// alone the evaluations, the candidates' ends and the candidates met before
/// count as steps together across candidates, and the clock is read at the
/// pace of `zub::StepPace`. The check runs at those reads when it is due
/// (`zub::StopPoll`). Without a budget and a check the clock is never read.
class EvaluationClock
{
public:
    EvaluationClock(std::optional<std::chrono::nanoseconds> budget, zub::StopCheck stop_check) :
        m_deadline(budget),
        m_poll(std::move(stop_check)),
        m_is_bounded(budget.has_value()),
        m_reads(m_is_bounded || m_poll.has_check())
    {
    }

    /// How many evaluations may run before the next read of the clock.
    std::size_t evaluations_before_read() const noexcept
    {
        if (m_is_bounded)
        {
            return m_pace;
        }
        return m_reads ? m_step_pace.steps_before_read() : std::numeric_limits<std::size_t>::max();
    }

    /// Counts `count` evaluations of a candidate, as many as
    /// `evaluations_before_read` allowed or those up to its last state
    /// (`last`), and reads the clock unless `last` under a budget, and where
    /// they were all that the pace allowed with a check alone: whether the
    /// deadline has passed. Passes on what the check throws.
    bool has_passed_after_evaluations(std::size_t count, bool last)
    {
        if (m_is_bounded)
        {
            return !last && read();
        }
        if (m_reads && m_step_pace.is_due_after(count))
        {
            read();
        }
        return false;
    }

    /// After a candidate's verdict; under a budget the clock is read, and
    /// again after the next candidate's first evaluation. Passes on what the
    /// check throws.
    bool has_passed_after_candidate()
    {
        if (m_is_bounded)
        {
            const bool passed = read();
            m_pace = 1;
            return passed;
        }
        step();
        return false;
    }

    /// After a candidate met before, which costs a few look-ups: the check
    /// when it is due. Passes on what the check throws.
    void tick()
    {
        if (m_is_bounded)
        {
            m_poll.tick();
        }
        else
        {
            step();
        }
    }

    std::chrono::nanoseconds elapsed() const { return std::chrono::duration_cast<std::chrono::nanoseconds>(m_deadline.elapsed()); }

private:
    using Clock = zub::Deadline::Clock;
    static constexpr std::size_t quick_pace = 16;
    static constexpr std::chrono::milliseconds quick { 1 };

    /// Counts one step with a check alone, and reads the clock when it is due.
    void step()
    {
        if (m_reads && m_step_pace.is_due_after(1))
        {
            read();
        }
    }

    bool read()
    {
        const auto now = Clock::now();
        if (m_is_bounded)
        {
            m_pace = now - m_last_read < quick ? quick_pace : 1;
            m_last_read = now;
        }
        else
        {
            m_step_pace.read_at(now);
        }
        m_poll.poll(now);
        return m_deadline.has_passed(now);
    }

    zub::Deadline m_deadline;
    zub::StopPoll m_poll;
    bool m_is_bounded;
    bool m_reads;
    /// Under a budget: the last read and the evaluations that the next one
    /// comes after.
    Clock::time_point m_last_read = Clock::now();
    std::size_t m_pace = 1;
    /// With a check alone.
    zub::StepPace m_step_pace { Clock::now() };
};

/// What the run knows of category C: the non-terminals' members, the verdict
/// on every candidate met (kept or not), the denotation vectors of the kept
/// features, and the kept features in order.
template<typename C>
struct CategoryState
{
    Members<C> members;
    boost::unordered_flat_map<std::uint32_t, bool> verdicts;
    boost::unordered_flat_set<std::vector<std::uint32_t>> kept_denotations;
    std::vector<ConstructorView<dl::Constructor<B, C>, B>>* kept = nullptr;
};

/// One run of the generator over the states of tag T. Its tables are its
/// own: it never asks the repositories whether a record is new, so what it
/// keeps does not depend on what they held before.
template<typename T>
class Generator
{
public:
    Generator(const BasicConstructorRepository<B>& grammar_repository,
              const std::vector<semantics::StateView<T>>& states,
              dl::BasicConstructorRepository<B>& output,
              semantics::DenotationRepository& denotations,
              const GenerateOptions& options,
              zub::StopCheck stop_check) :
        m_grammar_repository(grammar_repository),
        m_output(output),
        m_options(options),
        m_clock(options.max_time, std::move(stop_check)),
        m_caches(states.size())
    {
        m_contexts.reserve(states.size());
        for (const auto& state : states)
        {
            m_contexts.emplace_back(state, m_builder, denotations);
        }
        std::get<CategoryState<ConceptTag>>(m_categories).kept = &m_results.concepts;
        std::get<CategoryState<RoleTag>>(m_categories).kept = &m_results.roles;
        std::get<CategoryState<BooleanTag>>(m_categories).kept = &m_results.booleans;
        std::get<CategoryState<NumericalTag>>(m_categories).kept = &m_results.numericals;
    }

    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    /// Complexity 1, 2, ... up to the bound: every derivation rule, then the
    /// substitutions, until the bound, the clock, or the point past which no
    /// derivation can have children any more.
    GenerateResultsFor<B> run(const zub::Data<Grammar<B>>& grammar)
    {
        std::uint64_t last_growth = 0;
        for (std::uint64_t complexity = 1; complexity <= m_options.max_syntactic_complexity && !m_out_of_time; ++complexity)
        {
            if (complexity - 1 > max_children * last_growth)
            {
                break;
            }
            m_grew = false;
            zub::for_each_type(Categories {},
                               [&]<typename C>()
                               {
                                   for (const auto rule : rules_of<DerivationRule<B, C>>(grammar))
                                   {
                                       if (!m_out_of_time)
                                       {
                                           derive<C>(m_grammar_repository[rule], complexity);
                                       }
                                   }
                               });
            zub::for_each_type(Categories {}, [&]<typename C>() { substitute<C>(grammar, complexity); });
            if (m_grew)
            {
                last_growth = complexity;
            }
        }
        m_results.status = m_out_of_time ? GenerateStatus::OUT_OF_TIME : GenerateStatus::COMPLETED;
        m_results.statistics.total_time = m_clock.elapsed();
        return std::move(m_results);
    }

private:
    template<typename C>
    CategoryState<C>& state() noexcept
    {
        return std::get<CategoryState<C>>(m_categories);
    }

    template<typename C>
    void derive(const zub::Data<DerivationRule<B, C>>& rule, std::uint64_t complexity)
    {
        m_grammar_repository[rule.rhs].variant.apply([&](const auto kind) { derive_kind<C>(rule.lhs, kind, complexity); });
    }

    /// Every constructor of the rule's kind whose children are kept members
    /// of the rule's non-terminals, with complexities adding up to
    /// `complexity` - 1.
    template<typename C, typename Kind>
    void derive_kind(Symbol<C> lhs, zub::Index<Kind> kind, std::uint64_t complexity)
    {
        const auto& source = m_grammar_repository[kind];
        zub::Data<KindInFamily<Kind, B>> target;
        fill<0>(target,
                source,
                complexity - 1,
                [&]
                {
                    zub::Data<dl::Constructor<B, C>> handle;
                    handle.variant = get_or_create_base(m_output, target).first;
                    judge<C>(lhs, complexity, get_or_create_base(m_output, handle).first);
                });
    }

    /// Sets field `I` onwards of `target` from `source` in every way whose
    /// children's complexities add up to `budget`, calling `emit` for each.
    template<std::size_t I, typename Target, typename Source, typename Emit>
    void fill(Target& target, const Source& source, std::uint64_t budget, const Emit& emit)
    {
        const auto source_fields = source.identifying_members();
        if constexpr (I == std::tuple_size_v<decltype(source_fields)>)
        {
            if (budget == 0)
            {
                emit();
            }
        }
        else
        {
            choose(std::get<I>(source_fields),
                   budget,
                   [&](const auto& value, std::uint64_t rest)
                   {
                       std::get<I>(target.identifying_members()) = value;
                       fill<I + 1>(target, source, rest, emit);
                   });
        }
    }

    /// Predicates, objects, bounds and polarities are taken as they are.
    template<typename Value, typename Next>
    void choose(const Value& value, std::uint64_t budget, const Next& next)
    {
        next(value, budget);
    }

    /// A child: each kept member of the non-terminal within the budget.
    template<typename C, typename Next>
    void choose(Symbol<C> symbol, std::uint64_t budget, const Next& next)
    {
        const auto& members = state<C>().members;
        for (std::uint64_t complexity = 1; complexity <= budget; ++complexity)
        {
            for (std::size_t position = 0; position < members.count(symbol, complexity) && !m_out_of_time; ++position)
            {
                next(members.get(symbol, complexity, position), budget - complexity);
            }
        }
    }

    template<typename Next>
    void choose(const ConceptOrRole<NormalForm>& child, std::uint64_t budget, const Next& next)
    {
        child.apply([&](const auto symbol)
                    { choose(symbol, budget, [&](const auto feature, std::uint64_t rest) { next(ConceptOrRole<B>(feature), rest); }); });
    }

    /// A candidate met before keeps its verdict (a kept one joins `lhs`);
    /// a new one is evaluated on every state and kept unless a kept feature
    /// of its category has the same denotations. A candidate whose
    /// evaluation the deadline cuts gets no verdict and is not counted.
    /// The clock's reads, and with them the stop check, come only between
    /// two evaluations and after the verdict, where no look-up is under way;
    /// a throw of the check leaves the candidate without a verdict, as the
    /// deadline does.
    template<typename C>
    void judge(Symbol<C> lhs, std::uint64_t complexity, Feature<C> feature)
    {
        auto& category = state<C>();
        if (const auto found = category.verdicts.find(feature.value); found != category.verdicts.end())
        {
            if (found->second)
            {
                m_grew |= category.members.add(lhs, complexity, feature);
            }
            m_clock.tick();
            return;
        }
        std::vector<std::uint32_t> denotations;
        denotations.reserve(m_contexts.size());
        for (std::size_t position = 0; position < m_contexts.size();)
        {
            const auto count = std::min(m_contexts.size() - position, m_clock.evaluations_before_read());
            for (const auto end = position + count; position < end; ++position)
            {
                denotations.push_back(semantics::evaluate(m_output, feature, m_contexts[position], m_caches[position], m_buffers, m_stack_room).get_index().value);
            }
            if (m_clock.has_passed_after_evaluations(count, position == m_contexts.size()))
            {
                m_out_of_time = true;
                return;
            }
        }
        ++m_results.statistics.num_generated;
        const bool kept = category.kept_denotations.insert(std::move(denotations)).second;
        category.verdicts.emplace(feature.value, kept);
        if (kept)
        {
            ++m_results.statistics.num_kept;
            category.kept->push_back(view_of(m_output, feature));
            m_grew |= category.members.add(lhs, complexity, feature);
        }
        else
        {
            ++m_results.statistics.num_pruned;
        }
        m_out_of_time = m_clock.has_passed_after_candidate();
    }

    /// The members of each substitution rule's right side join its left
    /// side, until no member moves.
    template<typename C>
    void substitute(const zub::Data<Grammar<B>>& grammar, std::uint64_t complexity)
    {
        auto& members = state<C>().members;
        for (bool moved = true; moved;)
        {
            moved = false;
            for (const auto rule_index : rules_of<SubstitutionRule<B, C>>(grammar))
            {
                const auto& rule = m_grammar_repository[rule_index];
                for (std::size_t position = 0; position < members.count(rule.rhs, complexity); ++position)
                {
                    moved |= members.add(rule.lhs, complexity, members.get(rule.rhs, complexity, position));
                }
            }
            m_grew |= moved;
        }
    }

    const BasicConstructorRepository<B>& m_grammar_repository;
    dl::BasicConstructorRepository<B>& m_output;
    const GenerateOptions m_options;
    EvaluationClock m_clock;
    semantics::Builder m_builder;
    semantics::DistanceBuffers m_buffers;
    /// The room of the stack of the thread that generates, for all the run's evaluations.
    const zub::StackRoom m_stack_room;
    std::vector<semantics::EvaluationContext<B, T>> m_contexts;
    std::vector<semantics::DenotationCaches<B>> m_caches;
    std::tuple<CategoryState<ConceptTag>, CategoryState<RoleTag>, CategoryState<BooleanTag>, CategoryState<NumericalTag>> m_categories;
    GenerateResultsFor<B> m_results;
    bool m_out_of_time = false;
    bool m_grew = false;
};
}

template<typename F, typename T>
GenerateResultsFor<F> generate(GrammarView<F> grammar,
                               const std::vector<semantics::StateView<T>>& states,
                               dl::BasicConstructorRepository<F>& output_repository,
                               semantics::DenotationRepository& denotation_repository,
                               const GenerateOptions& options,
                               const zub::StopCheck& stop_check)
{
    const auto& grammar_repository = grammar.get_repository();
    for (const auto& state : states)
    {
        const auto& grammar_layer = *grammar_repository.get_formalism_repository();
        if (!semantics::is_over_layer(state, &grammar_layer))
        {
            semantics::refuse_state_over(state, grammar_layer, "grammar", "its constructor repository");
        }
        const auto& output_layer = *output_repository.get_formalism_repository();
        if (!semantics::is_over_layer(state, &output_layer))
        {
            semantics::refuse_state_over(state, output_layer, "output repository", "it");
        }
    }
    if (options.max_syntactic_complexity == 0)
    {
        return {};
    }
    // The run holds indices into both repositories, and the grammar's rules by reference.
    const RepositoryReadMark grammar_read(grammar_repository.get_readers());
    const RepositoryReadMark output_read(output_repository.get_readers());
    zub::StopCheck check_then_require_unused;
    if (stop_check)
    {
        // While the check runs other threads may: one may have started a search that interns into the denotation repository.
        check_then_require_unused = [&stop_check, &denotation_repository]
        {
            stop_check();
            denotation_repository.search_writers().require_none();
        };
    }
    const auto& record = grammar.get_data();
    // On the heap: the run's state takes 2.5 KiB, which the evaluations below
    // it need on a thread of a small stack (32 KiB in all on the smallest that
    // Python allows).
    return std::make_unique<Generator<T>>(grammar_repository, states, output_repository, denotation_repository, options, std::move(check_then_require_unused))
        ->run(record);
}

template GenerateResultsFor<BaseFamilyTag> generate(GrammarView<BaseFamilyTag>,
                                                    const std::vector<semantics::StateView<qel::GroundTag>>&,
                                                    dl::BasicConstructorRepository<BaseFamilyTag>&,
                                                    semantics::DenotationRepository&,
                                                    const GenerateOptions&,
                                                    const zub::StopCheck&);
template GenerateResultsFor<BaseFamilyTag> generate(GrammarView<BaseFamilyTag>,
                                                    const std::vector<semantics::StateView<qel::LiftedTag>>&,
                                                    dl::BasicConstructorRepository<BaseFamilyTag>&,
                                                    semantics::DenotationRepository&,
                                                    const GenerateOptions&,
                                                    const zub::StopCheck&);

}
