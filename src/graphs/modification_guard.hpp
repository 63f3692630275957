#pragma once

#include "graphs/errors.hpp"

#include <cstdint>

namespace talvo::graphs
{

/// Notices that a container changed since the guard was made, through the
/// container's generation, which every change (and a move from it) advances.
/// Operations that run foreign code while they read a container (a Python
/// property's `__eq__` or `__repr__`, a traversal visitor) check a guard
/// after each such call and stop before they touch the container again; the
/// container is then as that code left it.
class ModificationGuard
{
public:
    explicit ModificationGuard(const std::uint64_t& generation) noexcept : m_generation(&generation), m_expected_generation(generation) {}

    /// Guards any container, through its `get_generation()`.
    template<typename G>
        requires requires(const G& graph) { graph.get_generation(); }
    explicit ModificationGuard(const G& graph) noexcept : ModificationGuard(graph.get_generation())
    {
    }

    bool changed() const noexcept { return *m_generation != m_expected_generation; }

    /// Raises "The graph changed during an operation on it." when the
    /// container changed.
    void check() const
    {
        if (changed())
        {
            throw_graph_changed_during_operation();
        }
    }

private:
    const std::uint64_t* m_generation;
    std::uint64_t m_expected_generation;
};

}
