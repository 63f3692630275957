#pragma once

#include "graphs/dynamic_graph.hpp"
#include "graphs/errors.hpp"

#include <cstdint>

namespace talvo::graphs::bgl
{

/// Stops a traversal whose visitor changed the graph: the traversal holds
/// iterators into the graph's tables, which the change may have freed. The
/// containers other than the dynamic graph cannot change.
template<typename G>
class ModificationGuard
{
public:
    explicit ModificationGuard(const G&) noexcept {}

    void check() const noexcept {}
};

template<typename V, typename E>
class ModificationGuard<DynamicGraph<V, E>>
{
public:
    explicit ModificationGuard(const DynamicGraph<V, E>& graph) noexcept :
        m_generation(&graph.get_generation()),
        m_expected_generation(graph.get_generation())
    {
    }

    void check() const
    {
        if (*m_generation != m_expected_generation)
        {
            throw_graph_changed_during_traversal();
        }
    }

private:
    const std::uint64_t* m_generation;
    std::uint64_t m_expected_generation;
};

}
