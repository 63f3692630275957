#pragma once

#include <nanobind/nanobind.h>

// The composer of `kr` and the objects at its root, which every kr submodule
// may name: the exception classes and the domain and task contexts. Each
// fills the module it is given and propagates any failure as an exception.
namespace talvo::python
{
namespace nb = nanobind;

void define_kr_module(nb::module_& m);

void register_semantic_errors(nb::module_& m);
void bind_domain_context(nb::module_& m);
void bind_task_contexts(nb::module_& m);
/// Lets the searches that run without the interpreter lock stop at a
/// pending signal.
void install_stop_check();

}
