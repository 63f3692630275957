#include "kr/dl/cnf_grammar/python/bindings.hpp"

namespace talvo::python
{

/// The order is part of the interface: the kinds, the category handles and
/// non-terminals, the repository, grammars, `translate` and generation.
void define_cnf_grammar_module(nb::module_& m)
{
    bind_cnf_concepts(m);
    bind_cnf_roles(m);
    bind_cnf_booleans(m);
    bind_cnf_numericals(m);
    bind_cnf_categories(m);
    bind_cnf_nonterminals(m);
    bind_cnf_repository(m);
    bind_cnf_grammar_view(m);
    bind_translate(m);
    bind_cnf_generation(m);
}

}
