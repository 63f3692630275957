/*
 * Builds kr.ps.base and its submodule dl by running the binding steps one after the other. The
 * Repository class is made first and handed by reference to the steps that add get_or_create
 * overloads to it.
 */
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/repository_binder.hpp"

namespace talvo::python
{

namespace
{
/// The body of `kr.ps.base.dl`.
void define_dl_module(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    bind_base_features(m, repository);
    bind_base_conditions(m, repository);
    bind_base_effects(m, repository);
    bind_base_transition_contexts(m);
    bind_base_sketch_parsing(m);
    bind_base_structural_termination(m);
}
}

/// The order is part of the interface: classes, overloads and functions
/// become visible in this order, and `Repository.get_or_create` lists its
/// overloads in it.
void define_kr_ps_base_module(nb::module_& m)
{
    using kr::BaseFamilyTag;
    // nanobind tries overloads in the order in which they were added, so moving a step also
    // changes which overload is tried first.
    auto repository = kr::ps::python::bind_repository_class<BaseFamilyTag>(m);
    bind_base_condition_variants(m, repository);
    bind_base_effect_variants(m, repository);
    bind_base_rules(m, repository);
    bind_base_sketches(m, repository);
    kr::ps::python::bind_repository_methods(repository);
    kr::ps::python::bind_repository_factory<BaseFamilyTag>(m);
    bind_sketch_proof_edge_label(m);
    bind_sketch_proof_classes<qel::GroundTag>(m);
    bind_sketch_proof_classes<qel::LiftedTag>(m);
    bind_sketch_search_options<qel::GroundTag>(m, "GroundSketchSearchOptions");
    bind_sketch_search_options<qel::LiftedTag>(m, "LiftedSketchSearchOptions");
    bind_successor_expander(m);
    bind_find_solution<qel::GroundTag>(m);
    bind_find_solution<qel::LiftedTag>(m);
    bind_base_sketch_complexity(m);
    nb::module_ dl = m.def_submodule("dl");
    // The submodule's steps receive the same class object, so the overloads for features,
    // conditions and effects join get_or_create after those for variants, rules and sketches.
    define_dl_module(dl, repository);
}

}
