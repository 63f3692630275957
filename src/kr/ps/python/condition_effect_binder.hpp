#pragma once

// The Python classes of conditions and effects, written once over the family
// and the repository that stores them: the concrete kinds of a variant's
// alternatives with the concrete variant, and the condition and effect
// variants that rules hold.

#include "foundation/python/binary_method.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/variant_field.hpp"
#include "kr/ps/python/repository_binder.hpp"
#include "kr/ps/transitions.hpp"

#include <nanobind/nanobind.h>

#include <string>
#include <type_traits>

namespace talvo::kr::ps::python
{
namespace nb = nanobind;

/// Whether the conditions and effects of family F are tested on transitions:
/// then their views carry `get_feature` and `is_compatible_with`. The Ext
/// family's are only stored, compared and printed (module programs evaluate
/// them).
template<typename F>
inline constexpr bool tests_transitions_v = !std::is_same_v<F, ExtFamilyTag>;

/// "Boolean", "Numerical": the word that names a feature kind in class names.
template<typename X>
inline constexpr const char* feature_kind_name_v = std::is_same_v<X, dl::BooleanFeature> ? "Boolean" : "Numerical";

/// "<Kind><Feature kind><suffix>", as "PositiveBooleanCondition".
template<typename Kind>
std::string kind_class_name(const std::string& suffix)
{
    return std::string(KindWords<typename KindOf<Kind>::kind>::name) + feature_kind_name_v<typename KindOf<Kind>::feature> + suffix;
}

/// `is_compatible_with(context)` of the view class of records of T, on the
/// transition contexts of family F, ground then lifted.
template<typename F, typename T, typename R>
void bind_compatibility(nb::class_<PolicyView<T, R>>& cls)
{
    using V = PolicyView<T, R>;
    zub::for_each_type(zub::TypeList<qel::GroundTag, qel::LiftedTag> {},
                       [&]<typename S>()
                       {
                           using Context = TransitionContext<F, S>;
                           zub::python::bind_method_with_argument<const V, const Context>(
                               cls,
                               "is_compatible_with",
                               "context",
                               [](const V& view, const Context& context)
                               {
                                   context.require_unused_by_search();
                                   return is_compatible_with(view.get_repository(), view.get_index(), context);
                               });
                       });
}

/// The Data class of a record holding a variant: `__init__`, `index`, the
/// comparisons and the property `variant`.
template<typename T>
void bind_variant_data(nb::module_& m, const std::string& name)
{
    auto data = zub::python::bind_data<T>(m, name);
    zub::python::bind_data_field_or_variant(data, zub::python::field("variant", &zub::Data<T>::variant));
}

/// The classes of the concrete kinds of `Kinds` (conditions or effects of
/// family F, named with `suffix`, "Condition" or "Effect") and of their
/// concrete variant `Variant` (named `variant_name`) stored in repositories
/// R, in four passes: the Index classes (the variant's first), the Data
/// classes, the views, the `get_or_create` overloads. The variant view has
/// `get_variant`; a kind view has `get_feature` (keeping the view alive)
/// and `is_compatible_with` where the family tests transitions.
template<typename F, typename Kinds, typename Variant, typename R>
void bind_concrete_kinds(nb::module_& m, nb::class_<R>& repository, const std::string& suffix, const std::string& variant_name)
{
    zub::python::bind_index<Variant>(m, variant_name + "Index");
    zub::for_each_type(Kinds {}, [&]<typename Kind>() { zub::python::bind_index<Kind>(m, kind_class_name<Kind>(suffix + "Index")); });

    bind_variant_data<Variant>(m, variant_name + "Data");
    zub::for_each_type(Kinds {},
                       [&]<typename Kind>() { zub::python::bind_data<Kind>(m, kind_class_name<Kind>(suffix + "Data"), zub::python::field("feature", &zub::Data<Kind>::feature)); });

    zub::python::bind_view_with<Variant, R>(m, variant_name, [](auto& cls) { bind_variant_getter<Variant, R>(cls); });
    zub::for_each_type(Kinds {},
                       [&]<typename Kind>()
                       {
                           zub::python::bind_view_with<Kind, R>(m,
                                                                kind_class_name<Kind>(suffix),
                                                                [](nb::class_<PolicyView<Kind, R>>& cls)
                                                                {
                                                                    if constexpr (tests_transitions_v<F>)
                                                                    {
                                                                        zub::python::bind_view_field(cls, zub::python::field("feature", &zub::Data<Kind>::feature));
                                                                        bind_compatibility<F, Kind>(cls);
                                                                    }
                                                                });
                       });

    bind_get_or_create<Variant>(repository);
    zub::for_each_type(Kinds {}, [&]<typename Kind>() { bind_get_or_create<Kind>(repository); });
}

/// The classes of a condition or effect variant T of family F, named `name`:
/// Index, Data, then the view with `get_index`, `get_variant` (its result
/// keeping alive what `keeps` says), the text, the comparisons and the hash,
/// and, where the family tests transitions, `is_compatible_with` before the
/// text where `compatibility_first` says so, after the hash otherwise; then
/// its `get_or_create` overload.
template<typename F, typename T, typename R>
void bind_variant_classes(nb::module_& m, nb::class_<R>& repository, const std::string& name, bool compatibility_first,
                          HeldViewKeeps keeps = HeldViewKeeps::view)
{
    zub::python::bind_index<T>(m, name + "Index");
    bind_variant_data<T>(m, name + "Data");
    auto cls = zub::python::bind_view_with<T, R>(m,
                                                 name,
                                                 [&](nb::class_<PolicyView<T, R>>& view)
                                                 {
                                                     bind_variant_getter<T, R>(view, keeps);
                                                     if constexpr (tests_transitions_v<F>)
                                                     {
                                                         if (compatibility_first)
                                                             bind_compatibility<F, T>(view);
                                                     }
                                                 });
    if constexpr (tests_transitions_v<F>)
    {
        if (!compatibility_first)
            bind_compatibility<F, T>(cls);
    }
    bind_get_or_create<T>(repository);
}

}
