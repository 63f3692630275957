/*
 * Defines six binding steps with empty bodies, so calling one leaves the module it is given
 * unchanged.
 */
#include "module/definers.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_base_denotations(nb::module_&) {}

void bind_base_categories(nb::module_&) {}

void bind_base_repositories(nb::module_&) {}

void bind_ext_repository(nb::module_&, nb::handle) {}

void bind_ext_categories(nb::module_&) {}

void bind_ext_evaluation_contexts(nb::module_&) {}

}
