#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/errors.hpp"
#include "graphs/modification_guard.hpp"
#include "foundation/python/container_methods.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// The Python iterators of the containers, made as new references. Each C++
/// iterator type gets one Python class, named by the first call that makes
/// it; the iterator keeps its graph alive (the bindings add the keep-alive).
/// The classes are not attached to any scope, so the graph classes carry
/// nothing but methods.

/// An iterator over a dynamic graph's live table or set, which detects that
/// the graph changed since it was made and then raises instead of reading
/// storage the change may have freed. Once exhausted it stays exhausted.
template<typename Iterator>
class GenerationCheckedIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = typename std::iterator_traits<Iterator>::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = typename std::iterator_traits<Iterator>::reference;

    GenerationCheckedIterator(Iterator position, const std::uint64_t& generation) : m_position(position), m_guard(generation) {}

    reference operator*() const
    {
        check();
        return *m_position;
    }

    GenerationCheckedIterator& operator++()
    {
        check();
        ++m_position;
        return *this;
    }

    bool operator==(const GenerationCheckedIterator& end) const
    {
        if (m_exhausted)
        {
            return true;
        }
        check();
        m_exhausted = m_position == end.m_position;
        return m_exhausted;
    }

private:
    void check() const
    {
        if (m_guard.changed())
        {
            throw_graph_changed_during_iteration();
        }
    }

    Iterator m_position;
    ModificationGuard m_guard;
    mutable bool m_exhausted = false;
};

template<typename Container>
auto checked_range(const Container& container, const std::uint64_t& generation)
{
    using Iterator = GenerationCheckedIterator<typename Container::const_iterator>;
    return std::pair { Iterator(container.begin(), generation), Iterator(container.end(), generation) };
}

/// The kinds of runs of consecutive indices that the iterators go over.
struct VertexRun
{
};
struct EdgeRun
{
};
struct OutEdgeRun
{
};

/// A run of consecutive indices; each kind of run is a type of its own, so
/// that the vertex, edge and out-edge iterators each get their own Python
/// class and name.
template<typename Kind>
struct IndexRunIterator
{
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::uint32_t;
    using difference_type = std::ptrdiff_t;

    std::uint32_t value;

    std::uint32_t operator*() const noexcept { return value; }

    IndexRunIterator& operator++() noexcept
    {
        ++value;
        return *this;
    }

    bool operator==(const IndexRunIterator&) const = default;
};

inline constexpr const char* vertex_iterator_name = "vertex index iterator";
inline constexpr const char* edge_iterator_name = "edge index iterator";
inline constexpr const char* out_edge_iterator_name = "out edge index iterator";
inline constexpr const char* in_edge_iterator_name = "in edge index iterator";

/// Reads the index at an iterator position: the position's value, or the key
/// of a table entry.
struct IndexAccess
{
    template<typename Iterator>
    std::uint32_t operator()(Iterator& position) const
    {
        return *position;
    }
};

struct KeyAccess
{
    template<typename Iterator>
    std::uint32_t operator()(Iterator& position) const
    {
        return (*position).first;
    }
};

/// The C++ object of a Python index iterator: the position, the end, and
/// whether the next step reads the position (first) or stays at the end
/// (done). Each pair of iterator and access types is a class of its own.
template<typename Iterator, typename A>
struct IndexIteratorState
{
    using Access = A;

    Iterator position;
    Iterator end;
    bool first_or_done;
};

/// The next index, or null with StopIteration set at the end.
template<typename State>
PyObject* next_index(void* erased)
{
    auto& state = *static_cast<State*>(erased);
    if (!state.first_or_done)
    {
        ++state.position;
    }
    else
    {
        state.first_or_done = false;
    }
    if (state.position == state.end)
    {
        state.first_or_done = true;
        PyErr_SetNone(PyExc_StopIteration);
        return nullptr;
    }
    return PyLong_FromUnsignedLong(typename State::Access {}(state.position));
}

/// A new Python iterator over [begin, end), its class bound under `name` by
/// the first call that makes one.
template<typename Access, typename Iterator>
PyObject* index_iterator(const char* name, Iterator begin, Iterator end)
{
    using State = IndexIteratorState<Iterator, Access>;
    if (!nb::type<State>().is_valid())
    {
        nb::class_<State> cls(nb::handle(), name);
        zub::python::bind_index_iterator_protocol(cls, typeid(State), &next_index<State>);
    }
    State state { std::move(begin), std::move(end), true };
    return zub::python::erased_put(typeid(State), &state, nb::rv_policy::move, nullptr);
}

/// 0 .. count - 1, fixed when the iterator is made.
template<typename Kind>
PyObject* index_range_iterator(const char* name, std::uint64_t count)
{
    return index_iterator<IndexAccess>(name, IndexRunIterator<Kind> { 0 }, IndexRunIterator<Kind> { static_cast<std::uint32_t>(count) });
}

template<typename G>
PyObject* vertex_index_iterator(const G& graph)
{
    return index_range_iterator<VertexRun>(vertex_iterator_name, graph.get_num_vertices());
}

template<typename G>
PyObject* edge_index_iterator(const G& graph)
{
    return index_range_iterator<EdgeRun>(edge_iterator_name, graph.get_num_edges());
}

template<typename V, typename E>
PyObject* vertex_index_iterator(const DynamicGraph<V, E>& graph)
{
    const auto [begin, end] = checked_range(graph.get_vertex_table(), graph.get_generation());
    return index_iterator<KeyAccess>(vertex_iterator_name, begin, end);
}

template<typename V, typename E>
PyObject* edge_index_iterator(const DynamicGraph<V, E>& graph)
{
    const auto [begin, end] = checked_range(graph.get_edge_table(), graph.get_generation());
    return index_iterator<KeyAccess>(edge_iterator_name, begin, end);
}

template<typename V, typename E>
PyObject* out_edge_index_iterator(const DynamicGraph<V, E>& graph, VertexIndex vertex)
{
    const auto [begin, end] = checked_range(graph.get_out_edge_indices(vertex), graph.get_generation());
    return index_iterator<IndexAccess>(out_edge_iterator_name, begin, end);
}

template<typename V, typename E>
PyObject* in_edge_index_iterator(const DynamicGraph<V, E>& graph, VertexIndex vertex)
{
    const auto [begin, end] = checked_range(graph.get_in_edge_indices(vertex), graph.get_generation());
    return index_iterator<IndexAccess>(in_edge_iterator_name, begin, end);
}

template<typename V, typename E>
PyObject* out_edge_index_iterator(const StaticGraph<V, E>& graph, VertexIndex vertex)
{
    const auto edges = graph.get_out_edge_indices(vertex);
    return index_iterator<IndexAccess>(out_edge_iterator_name, IndexRunIterator<OutEdgeRun> { *edges.begin() }, IndexRunIterator<OutEdgeRun> { *edges.end() });
}

template<typename G>
PyObject* out_edge_index_iterator(const BackwardStaticGraphView<G>& view, VertexIndex vertex)
{
    const auto edges = view.get_out_edge_indices(vertex);
    return index_iterator<IndexAccess>(out_edge_iterator_name, edges.begin(), edges.end());
}

}
