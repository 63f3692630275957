#include "serialization/types/groups.hpp"
#include "serialization/types/planning_columns.hpp"
#include "serialization/types/planning_states.hpp"

#include <cmath>

namespace zub::serialization::types
{

namespace
{
using qel::GroundTag;
using qel::LiftedTag;
using talvo::datasets::AnnotatedStateGraphVertexLabel;
using talvo::datasets::StateGraphEdgeLabel;
using talvo::datasets::StateGraphVertexLabel;
using FluentFact = Data<qfp::FDRFact<qel::formalism::FluentTag>>;

/// The reference of the atom that the fact (variable, value >= 1) of a state
/// of `layer` stands for: the value-th atom of the variable.
boost::json::value fact_atom(Archive& archive, const Repository* layer, std::uint32_t variable, std::uint32_t value)
{
    FluentFact fact;
    fact.fdr_variable = Index<qfp::FDRVariable<qel::formalism::FluentTag>>(variable);
    fact.value = value;
    const auto view = view_at(layer, fact);
    const auto& atoms = record_of(SymbolView<qfp::FDRVariable<qel::formalism::FluentTag>>(*view.repository, fact.fdr_variable)).atoms;
    return encode(archive, view.repository, atoms[value - 1]);
}

/// Appends `write(bit)` for every set bit, in ascending order.
template<typename Write>
void for_each_bit(const qel::planning::Bitset& bits, Write&& write)
{
    for (auto bit = bits.find_first(); bit != qel::planning::Bitset::npos; bit = bits.find_next(bit))
        write(static_cast<std::uint32_t>(bit));
}

/// The fluent atoms that hold, by ascending FDR variable: a ground state's
/// value x of variable v names v's x-th atom, a lifted state's bit v the
/// first atom of v.
template<typename T>
void write_fluent_atoms(Archive& archive, std::string_view name, void const* value)
{
    const auto& state = *static_cast<StateView<T> const*>(value);
    const std::shared_ptr<Repository> handle = state.get_repository();
    boost::json::array atoms;
    const auto& facts = state.get_fluent_facts();
    if constexpr (std::is_same_v<T, GroundTag>)
        facts.for_each_fact(
            [&](std::uint32_t variable, std::uint32_t fact_value)
            {
                atoms.push_back(fact_atom(archive, handle.get(), variable, fact_value));
                return true;
            });
    else
        for_each_bit(facts, [&](std::uint32_t variable) { atoms.push_back(fact_atom(archive, handle.get(), variable, 1)); });
    archive.row[name] = std::move(atoms);
}

/// The derived atoms that hold, by ascending atom index.
template<typename T>
void write_derived_atoms(Archive& archive, std::string_view name, void const* value)
{
    const auto& state = *static_cast<StateView<T> const*>(value);
    const std::shared_ptr<Repository> handle = state.get_repository();
    boost::json::array atoms;
    for_each_bit(state.get_derived_atoms(),
                 [&](std::uint32_t atom)
                 { atoms.push_back(encode(archive, handle.get(), Index<qfp::Atom<GroundTag, qel::formalism::DerivedTag>>(atom))); });
    archive.row[name] = std::move(atoms);
}

/// [term reference, value] of every fluent function term with a value, by
/// ascending term index; NaN means no value, infinities are values.
template<typename T>
void write_function_term_values(Archive& archive, std::string_view name, void const* value)
{
    const auto& state = *static_cast<StateView<T> const*>(value);
    const std::shared_ptr<Repository> handle = state.get_repository();
    const auto& values = state.get_fluent_fterm_values();
    boost::json::array pairs;
    for (std::uint32_t term = 0; term < values.size(); ++term)
    {
        if (std::isnan(values[term]))
            continue;
        boost::json::array pair;
        pair.reserve(2);
        pair.push_back(encode(archive, handle.get(), Index<qfp::FunctionTerm<GroundTag, qel::formalism::FluentTag>>(term)));
        pair.push_back(values[term]);
        pairs.push_back(std::move(pair));
    }
    archive.row[name] = std::move(pairs);
}

/// A state's key: its state repository and (state index, repository number).
template<typename T>
ViewKey state_key_of(void const* value)
{
    const auto& state = *static_cast<StateView<T> const*>(value);
    const auto [index, repository] = state.identifying_members();
    return { state.get_state_repository().get(), repository, index, 0 };
}

/// A node's key: its state's, with the metric's bits (one for both zeros,
/// one for every NaN).
template<typename T>
ViewKey node_key_of(void const* value)
{
    const auto& node = *static_cast<qel::planning::Node<T> const*>(value);
    ViewKey key = state_key_of<T>(&node.state);
    key.value = constant_bits(node.metric);
    return key;
}

template<typename T>
const StateView<T>& state_of(const qel::planning::Node<T>& node)
{
    return node.state;
}

template<typename T>
double metric_of(const qel::planning::Node<T>& node)
{
    return node.metric;
}

template<typename T>
struct StateDeclaration
{
    static constexpr Column columns[] = { { "fluent_ground_atoms", &write_fluent_atoms<T> },
                                          { "derived_ground_atoms", &write_derived_atoms<T> },
                                          { "fluent_ground_function_term_values", &write_function_term_values<T> } };
    static constexpr KeyType key { &state_key_of<T> };
};

template<typename T>
struct NodeDeclaration
{
    using N = qel::planning::Node<T>;
    static constexpr Column columns[] = { column<N, &state_of<T>>("state"), column<N, &metric_of<T>>("metric") };
    static constexpr KeyType key { &node_key_of<T>, nullptr, nullptr, nullptr, nullptr, &node_key_hash };
};

// ---- labels: keyed by their own hash (the hash of their Python class) --------

template<typename T>
struct VertexLabelDeclaration
{
    using L = StateGraphVertexLabel<T>;
    static constexpr Column columns[] = { member_column<L, &L::state>("state") };
    static constexpr KeyType const& key = value_key<L>;
};

template<typename T>
struct AnnotatedVertexLabelDeclaration
{
    using L = AnnotatedStateGraphVertexLabel<T>;
    static constexpr Column columns[] = {
        member_column<L, &L::state>("state"),         member_column<L, &L::goal_distance>("goal_distance"),
        member_column<L, &L::is_initial>("is_initial"), member_column<L, &L::is_goal>("is_goal"),
        member_column<L, &L::is_alive>("is_alive"),     member_column<L, &L::is_unsolvable>("is_unsolvable"),
    };
    static constexpr KeyType const& key = value_key<L>;
};

/// Edge labels of two tasks' graphs are one key only when their actions are
/// views into one formalism repository object, whatever their binding and
/// cost (the repository is kept alive while the key lives).
Repositories edge_label_repositories(void const* value) { return { static_cast<StateGraphEdgeLabel const*>(value)->action.repository }; }

using E = StateGraphEdgeLabel;
constexpr Column edge_label_columns[] = { member_column<E, &E::action>("action"), member_column<E, &E::cost>("cost") };
constexpr KeyType const& edge_label_key = value_key<E, &edge_label_repositories>;
}

constinit NativeType const ground_state_view = table_type<StateView<GroundTag>>(StateDeclaration<GroundTag>::columns, StateDeclaration<GroundTag>::key);
constinit NativeType const lifted_state_view = table_type<StateView<LiftedTag>>(StateDeclaration<LiftedTag>::columns, StateDeclaration<LiftedTag>::key);
constinit NativeType const ground_node = table_type<qel::planning::Node<GroundTag>>(NodeDeclaration<GroundTag>::columns, NodeDeclaration<GroundTag>::key);
constinit NativeType const lifted_node = table_type<qel::planning::Node<LiftedTag>>(NodeDeclaration<LiftedTag>::columns, NodeDeclaration<LiftedTag>::key);
constinit NativeType const ground_vertex_label =
    table_type<StateGraphVertexLabel<GroundTag>>(VertexLabelDeclaration<GroundTag>::columns, VertexLabelDeclaration<GroundTag>::key);
constinit NativeType const ground_annotated_vertex_label = table_type<AnnotatedStateGraphVertexLabel<GroundTag>>(
    AnnotatedVertexLabelDeclaration<GroundTag>::columns, AnnotatedVertexLabelDeclaration<GroundTag>::key);
constinit NativeType const lifted_vertex_label =
    table_type<StateGraphVertexLabel<LiftedTag>>(VertexLabelDeclaration<LiftedTag>::columns, VertexLabelDeclaration<LiftedTag>::key);
constinit NativeType const lifted_annotated_vertex_label = table_type<AnnotatedStateGraphVertexLabel<LiftedTag>>(
    AnnotatedVertexLabelDeclaration<LiftedTag>::columns, AnnotatedVertexLabelDeclaration<LiftedTag>::key);
constinit NativeType const edge_label = table_type<StateGraphEdgeLabel>(edge_label_columns, edge_label_key);

std::uint64_t node_key_hash(const ViewKey& key) noexcept
{
    std::uint64_t seed = 2;
    hash_combine(seed, hash_view_key({ nullptr, key.identity, key.index, 0 }));
    hash_combine(seed, constant_hash(key.value));
    return seed + hash_golden_ratio;
}

std::span<NativeType const* const> planning_state_types()
{
    static constexpr NativeType const* members[] = { &ground_state_view, &lifted_state_view };
    return members;
}

}
