#include "kr/dl/grammar/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_parse_grammar(nb::module_&) {}

void define_grammar_module(nb::module_&) {}

}
