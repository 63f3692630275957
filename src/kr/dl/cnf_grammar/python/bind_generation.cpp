#include "kr/dl/cnf_grammar/python/bindings.hpp"

namespace talvo::python
{

// Feature generation over normal-form grammars: filled with the generation
// front end.
void bind_cnf_generation(nb::module_&) {}

}
