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
#include <string>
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

/// What an options class says of itself: `summary` opens its docstring,
/// which then lists each option with its default and its text; the text of
/// an option is also its property's docstring. `random_seed` means the same
/// in every search, and so does `max_time` but for how late the search's
/// call returns after it, which `after_max_time` says.
struct SearchOptionTexts
{
    std::string summary;
    std::string universal;
    std::string classifier;
    std::string max_num_states;
    std::string after_max_time;
    std::string shuffle_choice_points;
};

inline constexpr const char* max_time_text =
    "The wall time from the call's start, not processor time (a datetime.timedelta, an int or a float of seconds, or None for no "
    "limit), checked before each expansion and at each successor that the search tests with its rules (the clock is read at the "
    "first check, then at every 16th while 16 take under 1 ms, and at every check otherwise); past it the search stops with "
    "OUT_OF_TIME and keeps what it found.";
inline constexpr const char* random_seed_text = "The seed of the generator that shuffle_choice_points draws from; the same seed gives the same result.";

/// The options class `name`: default construction and the six properties,
/// documented by `texts`. Every classifier ever assigned stays alive with the
/// options, so that the view kept in the options never outlives its
/// repository; a view read back is a copy of the stored one (views never
/// change) that keeps its repository alive, not the options: assigning it
/// back makes no cycle. A value a setter cannot convert raises `TypeError`
/// and leaves the option as it was.
template<typename Options, ClassifierArgument Argument>
void bind_search_options(nb::module_& m, const char* name, const SearchOptionTexts& texts)
{
    using ClassifierView = typename decltype(std::declval<Options&>().classifier)::value_type;
    using Classifier = std::optional<ClassifierView>;
    const auto rw = [](nb::class_<Options>& cls, const char* name, auto member, const char* doc)
    {
        using Value = std::remove_cvref_t<decltype(std::declval<Options&>().*member)>;
        zub::python::bind_field_property(
            cls, name, typeid(Options), zub::python::detail::member_offset<Options>(member), zub::python::crossing_of<Value>(), { .doc = doc });
    };

    const std::string max_time = std::string(max_time_text) + " " + texts.after_max_time;
    const std::string doc = texts.summary + " Each option, with the default of a new object:\n\n- universal (False): " + texts.universal
                            + "\n- classifier (None): " + texts.classifier + "\n- max_num_states (4294967295): " + texts.max_num_states
                            + "\n- max_time (None): " + max_time + "\n- random_seed (0): " + random_seed_text
                            + "\n- shuffle_choice_points (False): " + texts.shuffle_choice_points;
    nb::class_<Options> cls(m, name, doc.c_str());
    zub::python::bind_default_init(cls, typeid(Options), &zub::python::detail::construct_default<Options>);
    rw(cls, "universal", &Options::universal, texts.universal.c_str());
    const nb::object classifier_getter = nb::cpp_function<Options>([](const Options& self) { return self.classifier; },
                                                                   nb::is_method(),
                                                                   nb::is_getter(),
                                                                   nb::call_policy<zub::python::ResultKeepsRepositoryAlive<ClassifierView>>(),
                                                                   texts.classifier.c_str());
    zub::python::bind_field_property(cls,
                                     "classifier",
                                     typeid(Options),
                                     zub::python::detail::member_offset<Options>(&Options::classifier),
                                     zub::python::crossing_of<Classifier>(),
                                     { .getter = classifier_getter,
                                       .keeps_value_alive = true,
                                       .value_name = Argument == ClassifierArgument::value ? "value" : nullptr });
    rw(cls, "max_num_states", &Options::max_num_states, texts.max_num_states.c_str());
    // A search's time limit is also given in whole seconds.
    bind_max_time_property<true>(cls, max_time.c_str());
    rw(cls, "random_seed", &Options::random_seed, random_seed_text);
    rw(cls, "shuffle_choice_points", &Options::shuffle_choice_points, texts.shuffle_choice_points.c_str());
}

}
