#include "qel/planning/text.hpp"

#include "core/task_layer.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace qel::planning
{
namespace
{
std::string row_text(const std::string& name, const std::vector<std::uint32_t>& objects, const core::TaskLayer& layer)
{
    std::string text = "(" + name;
    for (const auto object : objects)
        text += " " + layer.problem().objects[object];
    return text + ")";
}

std::vector<std::string> atom_texts(const Bitset& atoms, core::PredicateKind kind, const core::TaskLayer& layer)
{
    std::vector<std::string> texts;
    const auto& table = layer.atoms(kind);
    for (auto atom = atoms.find_first(); atom != Bitset::npos; atom = atoms.find_next(atom))
    {
        const auto& row = table.row(static_cast<std::uint32_t>(atom));
        texts.push_back(row_text(layer.predicate(core::PredicateRef { kind, row.symbol }).name, row.objects, layer));
    }
    return texts;
}

template<typename T>
const core::TaskLayer& layer_of(const StateView<T>& state)
{
    return *state.get_state_repository()->get_task()->get_layer();
}
}

template<typename T>
std::vector<std::string> fluent_atom_texts(const StateView<T>& state)
{
    return atom_texts(state.get_fluent_atoms(), core::PredicateKind::FLUENT, layer_of(state));
}

template<typename T>
std::vector<std::string> derived_atom_texts(const StateView<T>& state)
{
    return atom_texts(state.get_derived_atoms(), core::PredicateKind::DERIVED, layer_of(state));
}

template<typename T>
std::vector<std::pair<std::string, double>> fluent_value_texts(const StateView<T>& state)
{
    const auto& layer = layer_of(state);
    const auto& table = layer.function_terms(core::FunctionKind::FLUENT);
    const auto& values = state.get_fluent_fterm_values();
    std::vector<std::pair<std::string, double>> result;
    for (std::uint32_t term = 0; term < values.size(); ++term)
    {
        if (std::isnan(values[term]))
            continue;
        const auto& row = table.row(term);
        result.emplace_back(row_text(layer.function(core::FunctionRef { core::FunctionKind::FLUENT, row.symbol }).name, row.objects, layer), values[term]);
    }
    return result;
}

template<typename T>
std::string to_string(const StateView<T>& state)
{
    return fmt::format("State(index={}, fluent_atoms=[{}], derived_atoms=[{}])",
                       state.get_index(),
                       fmt::join(fluent_atom_texts(state), ", "),
                       fmt::join(derived_atom_texts(state), ", "));
}

#define QEL_INSTANTIATE_STATE_TEXT(T)                                                                  \
    template std::vector<std::string> fluent_atom_texts(const StateView<T>&);                        \
    template std::vector<std::string> derived_atom_texts(const StateView<T>&);                       \
    template std::vector<std::pair<std::string, double>> fluent_value_texts(const StateView<T>&);    \
    template std::string to_string(const StateView<T>&);

QEL_INSTANTIATE_STATE_TEXT(GroundTag)
QEL_INSTANTIATE_STATE_TEXT(LiftedTag)
}
