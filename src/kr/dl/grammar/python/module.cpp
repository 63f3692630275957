#include "kr/dl/grammar/python/bindings.hpp"

namespace talvo::python
{

/// The order is part of the interface: the kinds, the category handles,
/// non-terminals and constructor-or-non-terminal handles, the repository,
/// grammars and the reference grammars.
void define_grammar_module(nb::module_& m)
{
    bind_grammar_concepts(m);
    bind_grammar_roles(m);
    bind_grammar_booleans(m);
    bind_grammar_numericals(m);
    bind_grammar_constructor_variants(m);
    bind_grammar_nonterminals(m);
    bind_grammar_constructor_or_nonterminals(m);
    bind_grammar_repository(m);
    bind_grammar_view(m);
    bind_grammar_factory(m);
}

}
