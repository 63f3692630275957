#pragma once

#include "datasets/color_repository.hpp"
#include "datasets/state_graph_labels.hpp"
#include "qel/planning/task.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace talvo::datasets
{

/// A state's object graph: one vertex per object and one per atom (the atoms
/// that hold, the goal atoms and the defined static and fluent function
/// values), each with its initial colour, and an edge labelled k from an atom
/// to its k-th argument. A function value's number is one more argument, a
/// vertex of its own. Numeric goal conditions are not part of it.
struct ObjectGraph
{
    struct Argument
    {
        std::uint32_t atom;
        std::uint32_t object;
        std::uint32_t position;
    };

    std::vector<std::uint32_t> colors;
    std::vector<Argument> arguments;

    std::uint32_t add_vertex(std::uint32_t color)
    {
        colors.push_back(color);
        return static_cast<std::uint32_t>(colors.size() - 1);
    }
};

/// Makes the object graphs of the states of one task. What every state of the
/// task shares (objects, static atoms, goal) is made once; atom shapes are
/// read from the task's formalism layer once per atom.
template<typename T>
class ObjectGraphFactory
{
public:
    ObjectGraphFactory(const qel::planning::Task<T>& task, ColorRepository& colors);

    ObjectGraph make(const StateView<T>& state);

private:
    /// An atom's colour and arguments, or a function term's without its value.
    struct Shape
    {
        bool known = false;
        std::uint32_t color = 0;
        std::vector<std::uint32_t> objects;
    };

    template<typename S>
    Shape read_atom(std::uint32_t atom, AtomRole role);
    /// The shape at `index` of a cache of the atoms or terms of states, read once.
    template<typename Read>
    static const Shape& cached(std::vector<Shape>& cache, std::uint32_t index, Read&& read);
    template<typename S>
    Shape read_function_term(std::uint32_t term);
    /// A defined function value: an atom over the term's objects whose last
    /// argument is a vertex coloured by the value.
    void add_function_value(ObjectGraph& graph, const Shape& shape, double value);

    /// Adds the atom's vertex and its argument edges; gives the vertex.
    static std::uint32_t add_atom(ObjectGraph& graph, const Shape& shape);

    const qel::planning::Task<T>& m_task;
    ColorRepository& m_colors;
    ObjectGraph m_shared;
    std::vector<Shape> m_fluent_atoms;
    std::vector<Shape> m_derived_atoms;
    std::vector<Shape> m_function_terms;
};

extern template class ObjectGraphFactory<qel::GroundTag>;
extern template class ObjectGraphFactory<qel::LiftedTag>;

}
