/*
 * Turns planning states into coloured graphs. The constructor builds the part that is the same for
 * every state, and make copies it and appends the state's own atoms and function values. Both take
 * the same path: a read function resolves a number to a Shape, then add_atom or add_function_value
 * writes it as vertices and argument edges. Objects have to be added before anything else, because
 * the edges use object numbers directly as vertex numbers.
 */
#include "equivalence/object_graph.hpp"

#include "equivalence/name_numbers.hpp"
#include "qel/formalism/records.hpp"

#include <fmt/format.h>

#include <cmath>

namespace talvo::datasets
{

namespace
{
namespace qf = qel::formalism;
namespace qfp = qel::formalism::planning;
using qel::GroundTag;

template<typename S>
using GroundAtom = qfp::Atom<GroundTag, S>;

/// The colour of an atom vertex of `role` over the relation named `name`.
std::uint32_t atom_color(ColorRepository& colors, AtomRole role, std::string_view name, std::uint32_t arity)
{
    // The colour depends on role, name and arity, not on the predicate's index or its static,
    // fluent or derived tag.
    return colors.get_or_create_atom_color(AtomColorRecord { .role = role, .predicate = name_number(name), .arity = arity });
}

template<typename R>
std::vector<std::uint32_t> binding_objects(const qf::Repository& repository, qf::BindingIndex<R> binding)
{
    // The row is copied out, so a cached Shape holds its own object numbers.
    const auto row = repository[binding];
    return { row.begin(), row.end() };
}
}

template<typename T>
ObjectGraphFactory<T>::ObjectGraphFactory(const qel::planning::Task<T>& task, ColorRepository& colors) : m_task(task), m_colors(colors)
{
    // Objects first: object number = vertex number. Constants keep their name,
    // the task's own objects are interchangeable.
    const auto& objects = task.get_planning_task().get_objects();
    const auto& constants = task.get_planning_domain().get_constants();
    for (std::uint32_t object = 0; object < objects.size(); ++object)
    {
        // Relies on the object list starting with the domain's constants: with 2 constants and 5
        // objects, vertices 0 and 1 get colours by name and vertices 2 to 4 share the colour of
        // the default record.
        const auto record = object < constants.size() ? ObjectColorRecord { .kind = ObjectKind::CONSTANT, .name = name_number(objects[object]) } : ObjectColorRecord {};
        m_shared.add_vertex(colors.get_or_create_object_color(record));
    }

    const auto& statics = task.get_static_atoms();
    for (auto atom = statics.find_first(); atom != qel::planning::Bitset::npos; atom = statics.find_next(atom))
    {
        // Read without a cache, since the constructor visits each static atom just once.
        add_atom(m_shared, read_atom<qf::StaticTag>(static_cast<std::uint32_t>(atom), AtomRole::STATE));
    }

    // Static function values are part of every state: two states whose
    // objects differ in them are never exchanged for each other.
    const auto& repository = *task.get_repository();
    const auto& task_record = task.get_formalism_task().get_data();
    for (const auto value_index : task_record.static_ground_function_term_values)
    {
        const auto& value = repository[value_index];
        add_function_value(m_shared, read_function_term<qf::StaticTag>(value.function_term.value), value.value);
    }

    // Goal atoms get colours of their own, so a state that holds a goal atom
    // differs from one that does not.
    const auto& goal = repository[task_record.goal];
    // The tag argument is passed for its type alone, which selects the repository tables that
    // read_atom looks in.
    const auto add_goal_literals = [&](const auto& literals, auto tag)
    {
        using S = decltype(tag);
        for (const auto literal_index : literals)
        {
            const auto& literal = repository[literal_index];
            // A goal atom that also holds in a state ends up with two vertices over the same
            // objects, told apart by the role in their colours.
            add_atom(m_shared, read_atom<S>(literal.atom.value, literal.polarity ? AtomRole::POSITIVE_GOAL : AtomRole::NEGATIVE_GOAL));
        }
    };
    add_goal_literals(goal.static_literals, qf::StaticTag {});
    add_goal_literals(goal.derived_literals, qf::DerivedTag {});
    // A ground goal names fluent atoms by their binary variables, whose numbers are the atoms'.
    for (const auto* facts : { &goal.positive_fdr_facts, &goal.negative_fdr_facts })
    {
        // The loop runs over the addresses of the two lists, so comparing the address tells which
        // polarity the facts have.
        const auto role = facts == &goal.positive_fdr_facts ? AtomRole::POSITIVE_GOAL : AtomRole::NEGATIVE_GOAL;
        for (const auto& fact : *facts)
        {
            add_atom(m_shared, read_atom<qf::FluentTag>(fact.fdr_variable.value, role));
        }
    }
}

template<typename T>
template<typename S>
typename ObjectGraphFactory<T>::Shape ObjectGraphFactory<T>::read_atom(std::uint32_t atom, AtomRole role)
{
    const auto& repository = *m_task.get_repository();
    const auto& record = repository[zub::Index<GroundAtom<S>>(atom)];
    const auto& predicate = repository[zub::Index<qf::Predicate<S>>(record.binding.get_relation())];
    return Shape { .known = true, .color = atom_color(m_colors, role, predicate.name.view(), predicate.arity), .objects = binding_objects(repository, record.binding) };
}

template<typename T>
template<typename Read>
const typename ObjectGraphFactory<T>::Shape& ObjectGraphFactory<T>::cached(std::vector<Shape>& cache, std::uint32_t index, Read&& read)
{
    if (cache.size() <= index)
    {
        // Growing may move the entries, so a returned reference is good only until the next call
        // on the same cache. Index 7 on an empty cache makes 8 entries, all still unknown until
        // read.
        cache.resize(index + 1);
    }
    if (!cache[index].known)
    {
        cache[index] = read();
    }
    return cache[index];
}

template<typename T>
template<typename S>
typename ObjectGraphFactory<T>::Shape ObjectGraphFactory<T>::read_function_term(std::uint32_t term)
{
    const auto& repository = *m_task.get_repository();
    const auto& record = repository[zub::Index<qfp::FunctionTerm<GroundTag, S>>(term)];
    const auto& function = repository[zub::Index<qf::Function<S>>(record.binding.get_relation())];
    return Shape { .known = true,
                   .color = atom_color(m_colors, AtomRole::FUNCTION_VALUE, function.name.view(), function.arity),
                   .objects = binding_objects(repository, record.binding) };
}

template<typename T>
void ObjectGraphFactory<T>::add_function_value(ObjectGraph& graph, const Shape& shape, double value)
{
    const auto atom = add_atom(graph, shape);
    // Each value gets a new vertex, even when equal to an earlier one; equal values share only the
    // colour. The default format gives the shortest text that reads back as the same double, so
    // different numbers never share a name.
    const auto value_vertex =
        graph.add_vertex(m_colors.get_or_create_object_color(ObjectColorRecord { .kind = ObjectKind::VALUE, .name = name_number(fmt::format("{}", value)) }));
    // The value takes the position after the last object: for a term over 2 objects, the objects
    // are at 0 and 1 and the value at 2.
    graph.arguments.push_back({ atom, value_vertex, static_cast<std::uint32_t>(shape.objects.size()) });
}

template<typename T>
std::uint32_t ObjectGraphFactory<T>::add_atom(ObjectGraph& graph, const Shape& shape)
{
    const auto atom = graph.add_vertex(shape.color);
    for (std::uint32_t position = 0; position < shape.objects.size(); ++position)
    {
        // The position keeps repeated arguments apart: an atom over objects 4 and 4 gives two
        // edges to vertex 4, labelled 0 and 1.
        graph.arguments.push_back({ atom, shape.objects[position], position });
    }
    return atom;
}

template<typename T>
ObjectGraph ObjectGraphFactory<T>::make(const StateView<T>& state)
{
    // Working on a copy leaves m_shared unchanged for the next state; the state's own vertices are
    // numbered after the shared ones.
    auto graph = m_shared;
    const auto add_atoms = [&]<typename S>(const qel::planning::Bitset& atoms, std::vector<Shape>& cache, S)
    {
        for (auto atom = atoms.find_first(); atom != qel::planning::Bitset::npos; atom = atoms.find_next(atom))
        {
            const auto number = static_cast<std::uint32_t>(atom);
            // The lambda runs only on a cache miss. Cached shapes carry the STATE role, so goal
            // atoms must not be read through these caches.
            add_atom(graph, cached(cache, number, [&] { return read_atom<S>(number, AtomRole::STATE); }));
        }
    };
    add_atoms(state.get_fluent_atoms(), m_fluent_atoms, qf::FluentTag {});
    add_atoms(state.get_derived_atoms(), m_derived_atoms, qf::DerivedTag {});

    const auto& values = state.get_fluent_fterm_values();
    for (std::uint32_t term = 0; term < values.size(); ++term)
    {
        // NaN marks a term with no value in this state; it adds no vertex at all.
        if (std::isnan(values[term]))
        {
            continue;
        }
        add_function_value(graph, cached(m_function_terms, term, [&] { return read_function_term<qf::FluentTag>(term); }), values[term]);
    }
    return graph;
}

// The member templates are defined in this file, so a further T needs a line here and a matching
// extern declaration in the header.
template class ObjectGraphFactory<qel::GroundTag>;
template class ObjectGraphFactory<qel::LiftedTag>;

}
