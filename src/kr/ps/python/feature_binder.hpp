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
#include "foundation/thread_exception_state.hpp"
#include "foundation/variant_view.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/python/repository_binder.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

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

/// Whether the features of family F are evaluated on single states: then
/// their views carry `get_feature` and `evaluate`. The Ext family's features
/// are read only, by module programs.
template<typename F>
inline constexpr bool evaluates_features_v = !std::is_same_v<F, ExtFamilyTag>;

/// What the views of features and concrete features share, after
/// `get_index` (and `get_variant`): `get_feature` (evaluated families only)
/// and `get_expression` (equal constructor views keeping the feature view
/// alive), `get_symbol`, `evaluate(context)` on the single-state contexts of
/// family F, ground then lifted (evaluated families only), and
/// `syntactic_complexity`.
template<typename F, typename V>
void bind_feature_view_members(nb::class_<V>& cls)
{
    if constexpr (evaluates_features_v<F>)
        zub::python::bind_method_of<V>(cls, "get_feature", [](const V& view) { return detail::expression_of(view); }, true);
    zub::python::bind_method_of<V>(cls, "get_expression", [](const V& view) { return detail::expression_of(view); }, true);
    zub::python::bind_method_of<V>(cls, "get_symbol", [](const V& view) { return view.get_repository()[detail::concrete_of(view)].symbol.str(); });
    if constexpr (evaluates_features_v<F>)
    {
        zub::for_each_type(zub::TypeList<qel::GroundTag, qel::LiftedTag> {},
                           [&]<typename T>()
                           {
                               using Context = kr::dl::semantics::EvaluationContext<F, T>;
                               zub::python::bind_method_with_argument<const V, const Context>(
                                   cls,
                                   "evaluate",
                                   "context",
                                   [](const V& view, const Context& context)
                                   {
                                       zub::make_thread_exception_state();
                                       context.require_unused_by_search();
                                       return feature_value(view.get_repository(), detail::concrete_of(view), context);
                                   });
                           });
    }
    zub::python::bind_method_of<V>(cls,
                                   "syntactic_complexity",
                                   [](const V& view) { return feature_complexity(view.get_repository(), detail::concrete_of(view)); });
}

/// The classes of the features of the kinds `Xs` of family F stored in
/// repositories R, each kind named after its entry of `kinds` ("Boolean"),
/// stage by stage: the "<kind>FeatureIndex" classes, the
/// "Concrete<kind>FeatureIndex" classes, their Data classes in the same
/// order, their views, then the `get_or_create` overloads on `repository`.
template<typename F, typename... Xs, typename R>
void bind_feature_classes(nb::module_& m, nb::class_<R>& repository, const std::array<const char*, sizeof...(Xs)>& kinds)
{
    const auto name = [&](std::size_t i) { return std::string(kinds[i]) + "Feature"; };
    const auto concrete_name = [&](std::size_t i) { return "Concrete" + name(i); };
    const auto each_kind = [&](auto&& step)
    {
        std::size_t i = 0;
        (step.template operator()<Xs>(i++), ...);
    };

    each_kind([&]<typename X>(std::size_t i) { zub::python::bind_index<Feature<F, X>>(m, name(i) + "Index"); });
    each_kind([&]<typename X>(std::size_t i) { zub::python::bind_index<ConcreteFeature<F, DlTag, X>>(m, concrete_name(i) + "Index"); });
    each_kind(
        [&]<typename X>(std::size_t i)
        {
            auto data = zub::python::bind_data<Feature<F, X>>(m, name(i) + "Data");
            zub::python::bind_data_field_or_variant(data, zub::python::field("variant", &zub::Data<Feature<F, X>>::variant));
        });
    each_kind(
        [&]<typename X>(std::size_t i)
        {
            using Concrete = ConcreteFeature<F, DlTag, X>;
            zub::python::bind_data<Concrete>(
                m, concrete_name(i) + "Data", zub::python::field("feature", &zub::Data<Concrete>::feature), zub::python::field("symbol", &zub::Data<Concrete>::symbol));
        });
    each_kind(
        [&]<typename X>(std::size_t i)
        {
            using Handle = Feature<F, X>;
            zub::python::bind_view_with<Handle, R>(m,
                                                   name(i),
                                                   [](nb::class_<PolicyView<Handle, R>>& cls)
                                                   {
                                                       bind_variant_getter<Handle, R>(cls);
                                                       bind_feature_view_members<F>(cls);
                                                   });
        });
    each_kind([&]<typename X>(std::size_t i)
              { zub::python::bind_view_with<ConcreteFeature<F, DlTag, X>, R>(m, concrete_name(i), [](auto& cls) { bind_feature_view_members<F>(cls); }); });
    (bind_get_or_create<Feature<F, Xs>>(repository), ...);
    (bind_get_or_create<ConcreteFeature<F, DlTag, Xs>>(repository), ...);
}

}
