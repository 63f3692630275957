#pragma once

// The Python classes of policy features, written once over the family, the
// feature kind and the repository that stores them: per kind the Index, Data
// and view classes of the feature handle and of the concrete feature, and
// their `get_or_create` overloads on the repository class.

#include "foundation/python/binary_method.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/string_caster.hpp"
#include "foundation/python/variant_field.hpp"
#include "foundation/python/variant_view_caster.hpp"
#include "foundation/variant_view.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/python/repository_binder.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <cstdint>
#include <string>

namespace talvo::kr::ps::python
{
namespace nb = nanobind;

namespace detail
{
template<typename R, typename F, typename X>
ConcreteFeatureIndex<F, X> concrete_of(const PolicyView<Feature<F, X>, R>& view)
{
    return concrete_feature_of(view.get_repository(), view.get_index());
}

template<typename R, typename F, typename X>
ConcreteFeatureIndex<F, X> concrete_of(const PolicyView<ConcreteFeature<F, DlTag, X>, R>& view)
{
    return view.get_index();
}

/// The constructor view of the feature's expression, in the constructor
/// repository that the policy repository holds.
template<typename V>
auto expression_of(const V& view)
{
    const auto& repository = view.get_repository();
    return kr::dl::view_of(*repository.get_dl_repository(), repository[concrete_of(view)].feature);
}
}

/// What the views of features and concrete features share, after
/// `get_index` (and `get_variant`): `get_feature` and `get_expression` (equal
/// constructor views keeping the feature view alive), `get_symbol`,
/// `evaluate(context)` on the single-state contexts of family F, ground then
/// lifted, and `syntactic_complexity`.
template<typename F, typename V>
void bind_feature_view_members(nb::class_<V>& cls)
{
    for (const char* name : { "get_feature", "get_expression" })
        zub::python::bind_method_of<V>(cls, name, [](const V& view) { return detail::expression_of(view); }, true);
    zub::python::bind_method_of<V>(cls, "get_symbol", [](const V& view) { return view.get_repository()[detail::concrete_of(view)].symbol.str(); });
    zub::for_each_type(zub::TypeList<qel::GroundTag, qel::LiftedTag> {},
                       [&]<typename T>()
                       {
                           using Context = kr::dl::semantics::EvaluationContext<F, T>;
                           zub::python::bind_method_with_argument<const V, const Context>(
                               cls,
                               "evaluate",
                               "context",
                               [](const V& view, const Context& context) { return feature_value(view.get_repository(), detail::concrete_of(view), context); });
                       });
    zub::python::bind_method_of<V>(cls,
                                   "syntactic_complexity",
                                   [](const V& view) { return feature_complexity(view.get_repository(), detail::concrete_of(view)); });
}

/// The classes of the features of kind X of family F stored in repositories
/// R, named after `kind` ("Boolean"): "<kind>FeatureIndex",
/// "Concrete<kind>FeatureIndex", their Data classes, their views, then the
/// two `get_or_create` overloads on `repository`.
template<typename F, typename X, typename R>
void bind_feature_classes(nb::module_& m, nb::class_<R>& repository, const std::string& kind)
{
    using Handle = Feature<F, X>;
    using Concrete = ConcreteFeature<F, DlTag, X>;
    const std::string name = kind + "Feature";
    const std::string concrete_name = "Concrete" + name;

    zub::python::bind_index<Handle>(m, name + "Index");
    zub::python::bind_index<Concrete>(m, concrete_name + "Index");

    auto data = zub::python::bind_data<Handle>(m, name + "Data");
    zub::python::bind_data_field_or_variant(data, zub::python::field("variant", &zub::Data<Handle>::variant));
    zub::python::bind_data<Concrete>(m, concrete_name + "Data", zub::python::field("feature", &zub::Data<Concrete>::feature), zub::python::field("symbol", &zub::Data<Concrete>::symbol));

    zub::python::bind_view_with<Handle, R>(m,
                                           name,
                                           [](nb::class_<PolicyView<Handle, R>>& cls)
                                           {
                                               bind_variant_getter<Handle, R>(cls);
                                               bind_feature_view_members<F>(cls);
                                           });
    zub::python::bind_view_with<Concrete, R>(m, concrete_name, [](auto& cls) { bind_feature_view_members<F>(cls); });

    bind_get_or_create<Handle>(repository);
    bind_get_or_create<Concrete>(repository);
}

}
