#pragma once

#include <nanobind/nanobind.h>

#include <typeinfo>

// The failures of the serialization functions found by the binding layer, one
// thrower per message; the binding runtime raises the type errors as Python
// `TypeError`s. Each throws before the registry changes.
namespace zub::python
{
namespace nb = nanobind;

[[noreturn]] inline void throw_project_not_callable() { throw nb::type_error("project must be callable"); }

[[noreturn]] inline void throw_not_a_table_type() { throw nb::type_error("this native type cannot be registered as a table"); }

[[noreturn]] inline void throw_fields_is_a_string() { throw nb::type_error("fields must be a sequence, not a string"); }

[[noreturn]] inline void throw_invalid_field() { throw nb::type_error("fields must contain strings or members of native_type.Fields"); }

[[noreturn]] inline void throw_not_serializable() { throw nb::type_error("this native type does not support serialization"); }

[[noreturn]] inline void throw_project_result_not_dict() { throw nb::type_error("project must return a dict"); }

[[noreturn]] inline void throw_mapping_key_not_string() { throw nb::type_error("serialization mapping keys must be strings"); }

/// The class of a native type is not registered when the `serialization`
/// submodule is filled; module creation turns this into its ImportError.
[[noreturn]] void throw_class_missing(const std::type_info& type);

}
