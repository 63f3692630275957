/*
 * Defines seven binding steps with empty bodies: each takes the module by reference, leaves it
 * unnamed and returns without adding to it.
 */
#include "kr/dl/grammar/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_grammar_concepts(nb::module_&) {}

void bind_grammar_roles(nb::module_&) {}

void bind_grammar_booleans(nb::module_&) {}

void bind_grammar_numericals(nb::module_&) {}

void bind_grammar_constructor_variants(nb::module_&) {}

void bind_grammar_nonterminals(nb::module_&) {}

void bind_grammar_constructor_or_nonterminals(nb::module_&) {}

}
