#pragma once

#include "core/word_tests.hpp"
#include "foundation/stop_poll.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace qel::core
{
class TaskLayer;

/// The ground axioms of a task, stratum by stratum, as tests over the fluent
/// and derived words of a state. Within a stratum an axiom's body splits into
/// the atoms that the stratum's own axioms derive and everything else, which
/// the lower strata and the fluent atoms already decide: the latter is tested
/// once, and the former counted down as the stratum derives them. Deriving a
/// state's atoms thus tests each axiom once and touches each derived atom's
/// readers once.
class FlatAxioms
{
public:
    /// Buffers of one evaluation at a time.
    struct Scratch
    {
        std::vector<std::uint32_t> waiting;  ///< by axiom: own-stratum atoms still false, or `never`
        std::vector<std::uint32_t> derived;  ///< atoms derived and not yet passed to their readers
    };

    /// Nothing where some axiom's body compares numbers: the general
    /// evaluation derives those. Ticks `poll` per axiom and passes on what
    /// the poll's check throws.
    static std::optional<FlatAxioms> compile(const TaskLayer& layer, const std::vector<std::vector<std::uint32_t>>& axioms_by_stratum, zub::StopPoll& poll);

    /// Words past any word a test or head names, of fluent and of derived atoms.
    std::uint32_t num_fluent_words() const { return m_num_fluent_words; }
    std::uint32_t num_derived_words() const { return m_num_derived_words; }

    /// Sets the derived atoms of the state with these fluent words in
    /// `derived`, which holds no atom on entry; both span the counts above.
    void evaluate(const std::uint64_t* fluent, std::uint64_t* derived, Scratch& scratch) const;

private:
    static constexpr std::uint32_t never = std::numeric_limits<std::uint32_t>::max();

    struct Axiom
    {
        FlatCondition body;  ///< without the atoms of the stratum's heads
        std::uint32_t num_waiting = 0;  ///< distinct atoms of the stratum's heads in the body
        std::uint32_t head = 0;
    };

    std::vector<Axiom> m_axioms;               ///< stratum by stratum
    std::vector<std::uint32_t> m_stratum_ends;  ///< into `m_axioms`
    /// The axioms whose bodies wait for each derived atom, in compressed rows.
    std::vector<std::uint32_t> m_reader_offsets;
    std::vector<std::uint32_t> m_readers;
    std::vector<WordTest> m_tests;
    std::uint32_t m_num_fluent_words = 0;
    std::uint32_t m_num_derived_words = 0;
};
}
