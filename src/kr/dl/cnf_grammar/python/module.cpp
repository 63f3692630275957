#include "kr/dl/cnf_grammar/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_cnf_grammar_module(nb::module_&) {}

}
