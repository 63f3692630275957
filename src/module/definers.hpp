#pragma once

#include "qel/tags.hpp"

#include <nanobind/nanobind.h>

// The definers that fill the module tree of `_vurevoz`. Each takes the module it
// fills (and, where noted, a class made by an earlier step) and propagates any
// failure as an exception.
namespace talvo::python
{
namespace nb = nanobind;

void define_module(nb::module_& m);

/// Creates the submodule `name` of `parent` and fills it before returning, so
/// that a submodule is complete before its next sibling exists.
inline void define_submodule(nb::module_& parent, const char* name, void (*definer)(nb::module_&))
{
    nb::module_ submodule = parent.def_submodule(name);
    definer(submodule);
}

// Top-level submodules.
void define_graphs_module(nb::module_& m);
void define_datasets_module(nb::module_& m);
void define_kr_module(nb::module_& m);
void define_serialization_module(nb::module_& m);

// graphs
void bind_certificate_classes(nb::module_& m);
void bind_dynamic_graph(nb::module_& m);
void bind_static_graph_builder(nb::module_& m);
void bind_static_graph(nb::module_& m);
void bind_backward_static_graph_view(nb::module_& m);
void bind_bidirectional_static_graph(nb::module_& m);
void bind_graph_predicates(nb::module_& m);
void bind_traversal_visitors(nb::module_& m);
void bind_graph_algorithms(nb::module_& m);
void bind_dynamic_graph_algorithms(nb::module_& m);
void bind_static_graph_algorithms(nb::module_& m);
void bind_backward_static_graph_view_algorithms(nb::module_& m);

// datasets
void bind_datasets_enumerations(nb::module_& m);
void bind_task_search_contexts(nb::module_& m);
void define_state_graphs(nb::module_& m);
void define_equivalence_graphs(nb::module_& m);

// datasets: state graphs and equivalence graphs
void bind_state_graph_generation_options(nb::module_& m);
void bind_state_graph_edge_label(nb::module_& m);
template<typename T>
void bind_state_graph_vertex_labels(nb::module_& m);
template<typename T>
void bind_state_graph_families(nb::module_& m);
template<typename T>
void bind_state_graph_generation(nb::module_& m);
void bind_equivalence_labels(nb::module_& m);
void bind_color_repository(nb::module_& m);
void bind_equivalence_graph_generation_options(nb::module_& m);
template<typename T>
void bind_equivalence_graph_generation(nb::module_& m);
void bind_equivalence_graph_family(nb::module_& m);
void bind_annotated_equivalence_graph_family(nb::module_& m);

// kr
void register_semantic_errors(nb::module_& m);
void bind_domain_context(nb::module_& m);
void bind_task_contexts(nb::module_& m);
void define_kr_dl_module(nb::module_& m);
void define_kr_ps_module(nb::module_& m);
void define_kr_uns_module(nb::module_& m);

// kr.dl
void define_kr_dl_base_module(nb::module_& m);
void define_kr_dl_ext_module(nb::module_& m);
void define_kr_dl_uns_module(nb::module_& m);

// kr.dl.base
void bind_parse_grammar(nb::module_& m);
void define_grammar_module(nb::module_& m);
void define_cnf_grammar_module(nb::module_& m);
void define_kr_dl_base_semantics_module(nb::module_& m);

// kr.dl.base.semantics
void bind_base_denotations(nb::module_& m);
void bind_base_concepts(nb::module_& m);
void bind_base_roles(nb::module_& m);
void bind_base_booleans(nb::module_& m);
void bind_base_numericals(nb::module_& m);
void bind_base_categories(nb::module_& m);
void bind_base_repositories(nb::module_& m);

// kr.dl.ext: the steps that extend the Ext `ConstructorRepository` class get it.
void bind_ext_arguments(nb::module_& m, nb::handle repository_class);
void bind_ext_registers(nb::module_& m, nb::handle repository_class);
void bind_ext_constructor_indices(nb::module_& m);
void bind_ext_repository(nb::module_& m, nb::handle repository_class);
void define_kr_dl_ext_semantics_module(nb::module_& m);

// kr.dl.ext.semantics
void bind_ext_concepts(nb::module_& m);
void bind_ext_roles(nb::module_& m);
void bind_ext_booleans(nb::module_& m);
void bind_ext_numericals(nb::module_& m);
void bind_ext_categories(nb::module_& m);
void bind_ext_evaluation_contexts(nb::module_& m);

// kr.ps
void define_kr_ps_base_module(nb::module_& m);
void define_kr_ps_ext_module(nb::module_& m);

// kr.ps.ext
void bind_module_program_execution(nb::module_& m);

}
