#pragma once

#include "foundation/index.hpp"
#include "qel/export.hpp"
#include "qel/planning/bitset.hpp"
#include "qel/planning/declarations.hpp"
#include "qel/planning/ground_fluent_facts.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace qel::planning
{
/// What a state's `get_fluent_facts` returns. Ground tasks read one value per
/// FDR variable, made from the state's true atoms on each call.
template<typename T>
struct FluentFactsOf
{
    using type = GroundFluentFacts;
};

/// Lifted tasks read the set of binary FDR variables that are true: the
/// state's true atoms themselves.
template<>
struct FluentFactsOf<LiftedTag>
{
    using type = const Bitset&;
};
}

namespace zub
{
/// A planning state: its index in a state repository and a share of that
/// repository, which every copy keeps alive.
template<typename T>
struct QEL_API View<Index<qel::planning::State<T>>, std::shared_ptr<qel::planning::StateRepository<T>>>
{
public:
    using Repository = qel::planning::StateRepository<T>;

    View(Index<qel::planning::State<T>> index, std::shared_ptr<Repository> repository) : m_repository(std::move(repository)), m_index(index) {}

    std::uint32_t get_index() const { return m_index.value; }
    /// (state index, number of the state repository): equal exactly for the same state.
    std::pair<std::uint32_t, std::uint32_t> identifying_members() const;
    const std::shared_ptr<Repository>& get_state_repository() const { return m_repository; }
    /// The task's formalism layer, where look-ups of the state's atoms start.
    const std::shared_ptr<qel::formalism::Repository>& get_repository() const;
    const qel::planning::Bitset& get_static_atoms() const;
    typename qel::planning::FluentFactsOf<T>::type get_fluent_facts() const;
    /// Every derived atom that holds: axioms are evaluated on the first read of a state.
    const qel::planning::Bitset& get_derived_atoms() const;
    /// By fluent ground function term; NaN where undefined.
    const std::vector<double>& get_fluent_fterm_values() const;
    /// The true fluent atoms, by atom number (equal to FDR variable numbers).
    const qel::planning::Bitset& get_fluent_atoms() const;

    friend bool operator==(const View& lhs, const View& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }

private:
    std::shared_ptr<Repository> m_repository;
    Index<qel::planning::State<T>> m_index;
};
}
