/*
 * Turns stratified ground axioms into flat tests and counters, and computes the derived atoms of a
 * state from them. Compiling splits each body into literals that can be tested when its stratum
 * starts and positive atoms derived within the stratum itself, for which the axiom waits, and
 * indexes the waiting axioms by atom. Evaluation takes the strata in order and carries each to its
 * fixpoint by counting down, so a body is tested once per call however long the chain of
 * derivations.
 */
#include "core/flat_axioms.hpp"

#include "core/task_layer.hpp"

#include <algorithm>

namespace qel::core
{
std::optional<FlatAxioms> FlatAxioms::compile(const TaskLayer& layer, const std::vector<std::vector<std::uint32_t>>& axioms_by_stratum, zub::StopPoll& poll)
{
    constexpr int fluent = static_cast<int>(PredicateKind::FLUENT);
    constexpr int derived = static_cast<int>(PredicateKind::DERIVED);
    FlatAxioms result;
    std::vector<AtomLiteral> fluent_literals;
    std::vector<AtomLiteral> derived_literals;
    std::vector<bool> is_own_head;
    std::vector<std::uint32_t> waiting;
    // (atom, axiom) pairs of the axioms that wait for each atom.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> readers;
    for (const auto& stratum : axioms_by_stratum)
    {
        // Clearing keeps the length, which follows the highest head seen so far. Atoms past the
        // end are therefore possible and are checked for below.
        std::fill(is_own_head.begin(), is_own_head.end(), false);
        for (const auto index : stratum)
        {
            const auto head = layer.ground_axiom(index).head;
            if (head >= is_own_head.size())
                is_own_head.resize(head + 1, false);
            is_own_head[head] = true;
        }
        // All heads of the stratum must be marked before a body is split, since an axiom may read
        // an atom whose own axiom comes later in the list.
        for (const auto index : stratum)
        {
            poll.tick();
            const auto& axiom = layer.ground_axiom(index);
            // The flat tests cover atoms only, so a single numeric constraint gives up the whole
            // compilation.
            if (!axiom.body.numeric_constraints.empty())
                return std::nullopt;
            const auto number = static_cast<std::uint32_t>(result.m_axioms.size());
            fluent_literals.clear();
            derived_literals.clear();
            waiting.clear();
            for (const auto atom : axiom.body.positive[fluent])
                fluent_literals.emplace_back(atom, true);
            for (const auto atom : axiom.body.negative[fluent])
                fluent_literals.emplace_back(atom, false);
            // An atom that this stratum derives may still be false when the bodies are tested, so
            // it is waited for instead. Atoms of earlier strata are final by then and can be
            // tested directly.
            for (const auto atom : axiom.body.positive[derived])
                if (atom < is_own_head.size() && is_own_head[atom])
                    waiting.push_back(atom);
                else
                    derived_literals.emplace_back(atom, true);
            // Stratification keeps the stratum's own atoms out of negative literals.
            for (const auto atom : axiom.body.negative[derived])
                derived_literals.emplace_back(atom, false);
            // An atom is derived once and lowers the count once. A body that names p twice must
            // wait for 1, not 2, or it would never fire.
            std::ranges::sort(waiting);
            waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
            for (const auto atom : waiting)
                readers.emplace_back(atom, number);
            Axiom flat { .num_waiting = static_cast<std::uint32_t>(waiting.size()), .head = axiom.head };
            flat.body.first = static_cast<std::uint32_t>(result.m_tests.size());
            flat.body.num_fluent = append_tests(result.m_tests, fluent_literals);
            flat.body.num_derived = append_tests(result.m_tests, derived_literals);
            const auto tests = std::span<const WordTest>(result.m_tests).subspan(flat.body.first);
            result.m_num_fluent_words = std::max(result.m_num_fluent_words, num_words_named(tests.first(flat.body.num_fluent)));
            // The head's word counts even if no test names it, because evaluation writes it: head
            // 130 needs 130 / 64 + 1 = 3 words.
            result.m_num_derived_words = std::max({ result.m_num_derived_words, num_words_named(tests.subspan(flat.body.num_fluent)), axiom.head / 64 + 1 });
            result.m_axioms.push_back(flat);
        }
        result.m_stratum_ends.push_back(static_cast<std::uint32_t>(result.m_axioms.size()));
    }
    // Brings the readers of one atom together, as the offsets below require. The comparison ticks
    // the poll because the sort itself can be long.
    std::ranges::sort(readers,
                      [&](const auto& lhs, const auto& rhs)
                      {
                          poll.tick();
                          return lhs < rhs;
                      });
    // One entry for each bit of the derived words and one more, so that the last atom's range has
    // an end. Waiting atoms are heads and so lie within these words.
    result.m_reader_offsets.assign(std::size_t { result.m_num_derived_words } * 64 + 1, 0);
    for (const auto& [atom, axiom] : readers)
    {
        ++result.m_reader_offsets[atom + 1];
        result.m_readers.push_back(axiom);
    }
    // Running sums turn counts into starts: 0, 2, 0, 1 becomes 0, 2, 2, 3, so atom 0 has the
    // readers at 0 and 1, atom 1 has none and atom 2 has the one at 2.
    for (std::size_t atom = 1; atom < result.m_reader_offsets.size(); ++atom)
        result.m_reader_offsets[atom] += result.m_reader_offsets[atom - 1];
    return result;
}

// The heads must be clear in derived on entry: only atoms turned on here are queued, so one
// already set would never reach the axioms that wait for it.
void FlatAxioms::evaluate(const std::uint64_t* fluent, std::uint64_t* derived, Scratch& scratch) const
{
    auto& waiting = scratch.waiting;
    auto& queue = scratch.derived;
    waiting.resize(m_axioms.size());
    const auto derive = [&](std::uint32_t atom)
    {
        const auto bit = std::uint64_t { 1 } << (atom % 64);
        // Several axioms may share a head; queueing it only when its bit changes keeps it from
        // lowering its readers' counts twice.
        if ((derived[atom / 64] & bit) == 0)
        {
            derived[atom / 64] |= bit;
            queue.push_back(atom);
        }
    };
    std::uint32_t first = 0;
    for (const auto end : m_stratum_ends)
    {
        // The bodies' decided parts first, then the stratum's own atoms as
        // they are derived: an axiom fires when its last one is.
        queue.clear();
        // A failed body is out for this call, since its tested literals cannot change while the
        // stratum runs.
        for (auto i = first; i != end; ++i)
            waiting[i] = holds(m_axioms[i].body, m_tests, fluent, derived) ? m_axioms[i].num_waiting : never;
        for (auto i = first; i != end; ++i)
            if (waiting[i] == 0)
                derive(m_axioms[i].head);
        while (!queue.empty())
        {
            // The order of taking atoms does not affect the result, as bits are only ever set and
            // counts only go down.
            const auto atom = queue.back();
            queue.pop_back();
            for (auto reader = m_reader_offsets[atom]; reader != m_reader_offsets[atom + 1]; ++reader)
            {
                auto& count = waiting[m_readers[reader]];
                // An axiom waiting for p and q starts at 2, drops to 1 with the first and fires at
                // 0 with the second. The marker is tested first so that it is never counted down.
                if (count != never && --count == 0)
                    derive(m_axioms[m_readers[reader]].head);
            }
        }
        first = end;
    }
}
}
