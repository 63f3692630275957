#pragma once

// The Python classes of the category handles of a family: per category an
// Index, a Data and a view class, and the module function
// `syntactic_complexity`. Written once for every family.

#include "foundation/python/class_triple.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/complexity.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/text_form.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo::kr::dl::python
{
namespace nb = nanobind;

/// The categories in the order their classes are registered.
using CategoryTags = zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag>;

/// "Concept", "Role", "Boolean", "Numerical".
template<typename C>
inline constexpr std::string_view category_name_v = "Concept";
template<>
inline constexpr std::string_view category_name_v<RoleTag> = "Role";
template<>
inline constexpr std::string_view category_name_v<BooleanTag> = "Boolean";
template<>
inline constexpr std::string_view category_name_v<NumericalTag> = "Numerical";

template<typename C>
std::string category_class_name(std::string_view suffix)
{
    return std::string(category_name_v<C>) + std::string(suffix);
}

/// The four Index classes, named by the category and `suffix` ("ConceptIndex").
template<typename F>
void bind_category_indices(nb::module_& m, std::string_view suffix)
{
    zub::for_each_type(CategoryTags {}, [&]<typename C>() { zub::python::bind_index<Constructor<F, C>>(m, category_class_name<C>(suffix)); });
}

/// The four Data classes ("ConceptData"): `__init__` (an empty record),
/// `index` and the comparisons of category records; the variant is seen only
/// through the comparisons.
template<typename F>
void bind_category_data(nb::module_& m)
{
    zub::for_each_type(CategoryTags {}, [&]<typename C>() { zub::python::bind_data<Constructor<F, C>>(m, category_class_name<C>("Data")); });
}

namespace detail
{
template<typename F, typename C>
std::uint64_t complexity_of(const ConstructorView<Constructor<F, C>, F>& view)
{
    return syntactic_complexity(view);
}

struct NoViewSteps
{
    template<typename C, typename Class>
    void operator()(Class&) const
    {
    }
};
}

/// The four view classes ("Concept"), each followed by its overload of the
/// module function `syntactic_complexity(constructor)`. A view class has no
/// constructor; its members are `get_index`, the text, the comparisons and
/// the hash of a view, then what `view_steps.template operator()<C>(cls)`
/// adds (evaluation), then `syntactic_complexity`.
template<typename F, typename ViewSteps = detail::NoViewSteps>
void bind_category_views(nb::module_& m, ViewSteps view_steps = {})
{
    zub::for_each_type(CategoryTags {},
                       [&]<typename C>()
                       {
                           auto cls = zub::python::bind_view<Constructor<F, C>, BasicConstructorRepository<F>>(m, category_class_name<C>(""));
                           view_steps.template operator()<C>(cls);
                           cls.def("syntactic_complexity", &detail::complexity_of<F, C>);
                           m.def("syntactic_complexity", &detail::complexity_of<F, C>, nb::arg("constructor"));
                       });
}

}
