/*
 * Composes the `kr` part of the extension as a tree of submodules. Each definer fills the module
 * it is given and calls `define_submodule` for its children, so control runs depth first and a
 * child is complete before its next sibling is created. An exception from any step leaves the
 * later siblings undefined.
 */
#include "kr/dl/constructor_repository.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

void define_kr_module(nb::module_& m)
{
    register_semantic_errors(m);
    bind_domain_context(m);
    bind_task_contexts(m);
    define_submodule(m, "dl", define_kr_dl_module);
    define_submodule(m, "ps", define_kr_ps_module);
    // This definer creates a `dl` submodule of its own, so `kr.uns.dl` and the `kr.dl.uns` made
    // below are two different modules.
    define_submodule(m, "uns", define_kr_uns_module);
}

void define_kr_dl_module(nb::module_& m)
{
    define_submodule(m, "base", define_kr_dl_base_module);
    define_submodule(m, "ext", define_kr_dl_ext_module);
    define_submodule(m, "uns", define_kr_dl_uns_module);
}

void define_kr_dl_base_module(nb::module_& m)
{
    bind_parse_grammar(m);
    define_submodule(m, "grammar", define_grammar_module);
    define_submodule(m, "cnf_grammar", define_cnf_grammar_module);
    define_submodule(m, "semantics", define_kr_dl_base_semantics_module);
}

// Unlike the steps of the `ext` module, these share no class object; each receives only the
// module.
void define_kr_dl_base_semantics_module(nb::module_& m)
{
    bind_base_denotations(m);
    bind_base_concepts(m);
    bind_base_roles(m);
    bind_base_booleans(m);
    bind_base_numericals(m);
    bind_base_categories(m);
    bind_base_repositories(m);
}

void define_kr_dl_ext_module(nb::module_& m)
{
    // Made first, so that the argument, register and repository steps can add
    // their members (among them the `get_or_create` overloads) to it.
    using Repository = kr::dl::BasicConstructorRepository<kr::ExtFamilyTag>;
    nb::class_<Repository> repository_class(m, "ConstructorRepository");

    bind_ext_arguments(m, repository_class);
    bind_ext_registers(m, repository_class);
    bind_ext_constructor_indices(m);
    // Takes the same class object as the argument and register steps, so all three extend one
    // Python class.
    bind_ext_repository(m, repository_class);
    define_submodule(m, "semantics", define_kr_dl_ext_semantics_module);
}

void define_kr_dl_ext_semantics_module(nb::module_& m)
{
    bind_ext_concepts(m);
    bind_ext_roles(m);
    bind_ext_booleans(m);
    bind_ext_numericals(m);
    bind_ext_categories(m);
    bind_ext_evaluation_contexts(m);
}

void define_kr_ps_module(nb::module_& m)
{
    define_submodule(m, "base", define_kr_ps_base_module);
    define_submodule(m, "ext", define_kr_ps_ext_module);
}

}
