/*
 * Registers the index, data and view classes of modules and module programs, together with their
 * `get_or_create` overloads. One template does the work for both record types, driven by a base
 * name and a tuple of fields. The same tuple feeds the data class's properties and the view
 * class's getters, so the two cannot drift apart. What differs between the types is settled at
 * compile time: only modules get `get_name`, and the complexity function is chosen by the index
 * type.
 */
#include "foundation/python/class_triple.hpp"
#include "foundation/python/vector_caster.hpp"
#include "kr/ps/ext/module_text.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/view_list_field.hpp"
#include "kr/ps/python/repository_binder.hpp"
#include "kr/ps/view_text.hpp"

#include <nanobind/stl/string.h>

#include <string>
#include <tuple>
#include <type_traits>

namespace talvo::python
{

namespace
{
using Repository = kr::ps::Repository<kr::ExtFamilyTag>;
using kr::ps::ext::Module;
using kr::ps::ext::ModuleProgram;
using zub::python::field;

/// `syntactic_complexity()` of a view of T.
template<typename T>
struct ComplexityOf
{
    std::uint64_t operator()(const kr::ps::PolicyView<T, Repository>& view) const
    {
        // The index type selects the overload. For a program, the sum runs over the listed modules
        // with repeats: with complexities 5 and 3 and the first module listed twice, the result is
        // 5 + 5 + 3 = 13.
        return kr::ps::ext::syntactic_complexity(view.get_repository(), view.get_index());
    }
};

/// "<name>Index", "<name>Data" (the properties of `fields`), "<name>" (the
/// index, `get_name` for a module, the getters of `fields`,
/// `syntactic_complexity`, the text, the comparisons, the hash) and the
/// overload of `get_or_create`, for the records of T.
template<typename T, typename... Members>
void bind_record_classes(nb::module_& m, ExtPolicyRepositoryClass& repository, const std::string& name, const std::tuple<zub::python::Field<Members>...>& fields)
{
    using V = kr::ps::PolicyView<T, Repository>;
    zub::python::bind_index<T>(m, name + "Index");
    // The fields have different member types, so they travel as a tuple and are unpacked here into
    // separate arguments of `bind_data`.
    std::apply([&](const auto&... each) { zub::python::bind_data<T>(m, name + "Data", each...); }, fields);
    zub::python::bind_view_with<T, Repository>(m,
                                               name,
                                               [&](nb::class_<V>& cls)
                                               {
                                                   // This must be `if constexpr`: `get_name` accepts a
                                                   // module view only, so the branch has to be
                                                   // discarded, not merely skipped, when T is
                                                   // `ModuleProgram`.
                                                   if constexpr (std::is_same_v<T, Module>)
                                                   {
                                                       // The returned `string_view` is copied into a
                                                       // `std::string`, which the included nanobind string
                                                       // caster converts and which does not point into the
                                                       // record.
                                                       zub::python::bind_method_of<V>(cls, "get_name", [](const V& view) { return std::string(get_name(view)); });
                                                   }
                                                   // The comma fold binds the getters from left to
                                                   // right, in the order of the tuple.
                                                   std::apply([&](const auto&... each) { (zub::python::bind_view_field(cls, each), ...); }, fields);
                                                   zub::python::bind_method_of<V>(cls, "syntactic_complexity", ComplexityOf<T> {});
                                               });
    // The overload goes onto the repository class and not onto `m`, so that class must already
    // exist when this runs.
    kr::ps::python::bind_get_or_create<T>(repository);
}
}

/// `ModuleIndex`, `ModuleData`, `Module` and the overload of `get_or_create`.
void bind_ext_modules(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    using D = zub::Data<Module>;
    // Each string becomes the Python name of both the `ModuleData` property and the `Module`
    // getter, so changing one renames both.
    bind_record_classes<Module>(m,
                                repository,
                                "Module",
                                std::make_tuple(field("symbol", &D::symbol),
                                                field("concept_arguments", &D::concept_arguments),
                                                field("role_arguments", &D::role_arguments),
                                                field("boolean_arguments", &D::boolean_arguments),
                                                field("numerical_arguments", &D::numerical_arguments),
                                                field("concept_registers", &D::concept_registers),
                                                field("role_registers", &D::role_registers),
                                                field("concept_features", &D::concept_features),
                                                field("role_features", &D::role_features),
                                                field("boolean_features", &D::boolean_features),
                                                field("numerical_features", &D::numerical_features),
                                                field("entry_memory_state", &D::entry_memory_state),
                                                field("memory_states", &D::memory_states),
                                                field("memory_transitions", &D::memory_transitions)));
}

/// `ModuleProgramIndex`, `ModuleProgramData`, `ModuleProgram` and the
/// overload of `get_or_create`.
void bind_ext_module_programs(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    using D = zub::Data<ModuleProgram>;
    // The list order and its repeats belong to a program's identity, so the same modules in
    // another order give a different record.
    bind_record_classes<ModuleProgram>(m, repository, "ModuleProgram", std::make_tuple(field("entry_module", &D::entry_module), field("modules", &D::modules)));
}

}
