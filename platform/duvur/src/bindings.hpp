#pragma once

#include <nanobind/nanobind.h>

namespace duvur
{
/// The operator enumerations and the parsed domains and tasks.
void bind_formalism(nanobind::module_& m, nanobind::module_& formalism);

/// Search tasks, their components, states and nodes.
void bind_search(nanobind::module_& m);
}
