#include "foundation/python/submodule.hpp"
#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/cnf_grammar/python/bindings.hpp"
#include "kr/dl/grammar/python/bindings.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

namespace talvo::python
{

namespace
{
void define_kr_dl_base_semantics_module(nb::module_& m)
{
    bind_base_denotations(m);
    bind_base_concepts(m);
    bind_base_roles(m);
    bind_base_booleans(m);
    bind_base_numericals(m);
    bind_base_categories(m);
    bind_base_denotation_repositories(m);
    bind_base_evaluation_contexts(m);
    bind_base_constructor_repository(m);
}
}

/// The order is part of the interface: a class must exist before a signature
/// names it, and each module lists its names in the order they are
/// registered here.
void define_kr_dl_base_module(nb::module_& m)
{
    bind_parse_grammar(m);
    define_submodule(m, "grammar", define_grammar_module);
    define_submodule(m, "cnf_grammar", define_cnf_grammar_module);
    define_submodule(m, "semantics", define_kr_dl_base_semantics_module);
}

}
