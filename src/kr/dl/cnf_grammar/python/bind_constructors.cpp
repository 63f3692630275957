#include "kr/dl/cnf_grammar/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_cnf_concepts(nb::module_&) {}

void bind_cnf_roles(nb::module_&) {}

void bind_cnf_booleans(nb::module_&) {}

void bind_cnf_numericals(nb::module_&) {}

void bind_cnf_categories(nb::module_&) {}

void bind_cnf_nonterminals(nb::module_&) {}

}
