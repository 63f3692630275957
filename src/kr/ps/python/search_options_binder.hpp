#pragma once

// The options classes of the policy searches (sketches, module programs):
// one shape over the options record, whose members are `universal`,
// `classifier`, `max_num_states`, `max_time`, `random_seed` and
// `shuffle_choice_points`, bound in that order as read-write properties.

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/max_time_property.hpp"
#include "foundation/python/repository_keeping_method.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>

#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace talvo::python
{
namespace nb = nanobind;

/// How the `classifier` setter names its argument: "value" (the sketch
/// search's options) or not at all (the module-program search's options).
enum class ClassifierArgument
{
    value,
    unnamed,
};

/// The options class `name`: default construction and the six properties.
/// Every classifier ever assigned stays alive with the options, so that the
/// view kept in the options never outlives its repository; a view read back
/// is a copy of the stored one (views never change) that keeps its
/// repository alive, not the options: assigning it back makes no cycle. A
/// value a setter cannot convert raises `TypeError` and leaves the option as
/// it was.
template<typename Options, ClassifierArgument Argument>
void bind_search_options(nb::module_& m, const char* name)
{
    using ClassifierView = typename decltype(std::declval<Options&>().classifier)::value_type;
    using Classifier = std::optional<ClassifierView>;
    const auto rw = [](nb::class_<Options>& cls, const char* name, auto member)
    {
        using Value = std::remove_cvref_t<decltype(std::declval<Options&>().*member)>;
        zub::python::bind_field_property(cls, name, typeid(Options), zub::python::detail::member_offset<Options>(member), zub::python::crossing_of<Value>());
    };

    nb::class_<Options> cls(m, name);
    zub::python::bind_default_init(cls, typeid(Options), &zub::python::detail::construct_default<Options>);
    rw(cls, "universal", &Options::universal);
    const nb::object classifier_getter = nb::cpp_function<Options>([](const Options& self) { return self.classifier; },
                                                                   nb::is_method(),
                                                                   nb::is_getter(),
                                                                   nb::call_policy<zub::python::ResultKeepsRepositoryAlive<ClassifierView>>());
    zub::python::bind_field_property(cls,
                                     "classifier",
                                     typeid(Options),
                                     zub::python::detail::member_offset<Options>(&Options::classifier),
                                     zub::python::crossing_of<Classifier>(),
                                     { .getter = classifier_getter,
                                       .keeps_value_alive = true,
                                       .value_name = Argument == ClassifierArgument::value ? "value" : nullptr });
    rw(cls, "max_num_states", &Options::max_num_states);
    // A search's time limit is also given in whole seconds.
    bind_max_time_property<true>(cls);
    rw(cls, "random_seed", &Options::random_seed);
    rw(cls, "shuffle_choice_points", &Options::shuffle_choice_points);
}

}
