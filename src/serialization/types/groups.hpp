#pragma once

// The groups of the native type list that have members, each declared by its
// family's unit in this folder; native_types.cpp joins them in their order.

#include "serialization/native_type.hpp"

#include <span>

namespace zub::serialization::types
{

/// The Base family's constructors.
std::span<NativeType const* const> base_constructor_types();

/// The Ext family's constructors and declarations.
std::span<NativeType const* const> ext_constructor_types();

/// The Uns family's constructors.
std::span<NativeType const* const> uns_constructor_types();

/// The denotations of every family.
std::span<NativeType const* const> denotation_types();

/// The Base family's policy types.
std::span<NativeType const* const> base_policy_types();

/// The Ext family's own policy types.
std::span<NativeType const* const> ext_policy_types();

/// The Ext family's module rules, memory states, module symbols, modules and
/// programs.
std::span<NativeType const* const> ext_module_types();

/// The Uns family's boolean features and classifiers.
std::span<NativeType const* const> uns_policy_types();

/// The records of module-program execution, the ground ones then the
/// lifted ones.
std::span<NativeType const* const> execution_record_types();

/// The labels of the vertices and edges of the state graphs and of the
/// sketch and module-program proof graphs.
std::span<NativeType const* const> graph_label_types();

/// The graph containers of the state graphs and the proof graphs (no tables).
std::span<NativeType const* const> graph_types();

/// The planning formalism's symbols, then its relation bindings.
std::span<NativeType const* const> formalism_types();

/// The planning formalism's inline values.
std::span<NativeType const* const> data_value_types();

/// The planning states.
std::span<NativeType const* const> planning_state_types();

/// The planning library's values: domains, tasks, search tasks, labeled
/// nodes and plans (no tables).
std::span<NativeType const* const> planning_value_types();

/// The enumerations.
std::span<NativeType const* const> enumeration_types();

}
