#pragma once

#include "qel/tags.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace talvo::python
{

/// "Ground" or "Lifted" followed by `base`: the Python name of the ground or
/// lifted instance of a template, built when the module is created.
template<typename T>
std::string tagged_name(const char* base)
{
    static_assert(std::is_same_v<T, qel::GroundTag> || std::is_same_v<T, qel::LiftedTag>);
    return std::string(std::is_same_v<T, qel::GroundTag> ? "Ground" : "Lifted") + base;
}

/// `head`, "ground" or "lifted", then `tail`: the Python name of the ground or
/// lifted instance of a function, such as "generate_ground_state_graph".
template<typename T>
std::string tagged_function_name(const char* head, const char* tail)
{
    static_assert(std::is_same_v<T, qel::GroundTag> || std::is_same_v<T, qel::LiftedTag>);
    return std::string(head) + (std::is_same_v<T, qel::GroundTag> ? "ground" : "lifted") + tail;
}

/// `text` with "{0}" replaced by "Ground" or "Lifted" and "{1}" by "ground"
/// or "lifted": the docstring of a ground or lifted instance, naming the
/// classes and functions of its own tag.
template<typename T>
std::string tagged_text(std::string_view text)
{
    static_assert(std::is_same_v<T, qel::GroundTag> || std::is_same_v<T, qel::LiftedTag>);
    constexpr bool ground = std::is_same_v<T, qel::GroundTag>;
    return fmt::format(fmt::runtime(text), ground ? "Ground" : "Lifted", ground ? "ground" : "lifted");
}

}
