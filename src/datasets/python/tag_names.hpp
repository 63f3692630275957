#pragma once

#include "qel/tags.hpp"

#include <string>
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

}
