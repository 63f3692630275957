#pragma once

#include "qel/export.hpp"
#include "qel/planning/declarations.hpp"
#include "qel/planning/state_view.hpp"

#include <string>
#include <utility>
#include <vector>

namespace qel::planning
{
/// "(predicate object ...)" of the true fluent atoms, by atom number.
template<typename T>
QEL_API std::vector<std::string> fluent_atom_texts(const StateView<T>& state);

/// "(predicate object ...)" of the true derived atoms, by atom number.
template<typename T>
QEL_API std::vector<std::string> derived_atom_texts(const StateView<T>& state);

/// "(function object ...)" and the value of every defined fluent function term.
template<typename T>
QEL_API std::vector<std::pair<std::string, double>> fluent_value_texts(const StateView<T>& state);

/// The state's number and its true fluent and derived atoms.
template<typename T>
QEL_API std::string to_string(const StateView<T>& state);
}
