#pragma once

// Stored strings format as their characters, every byte kept, with a
// string's format specification ("{:>8}" pads them).

#include "foundation/offset_string.hpp"

#include <fmt/format.h>

#include <string_view>

template<>
struct fmt::formatter<zub::String> : fmt::formatter<std::string_view>
{
    auto format(const zub::String& text, format_context& context) const { return fmt::formatter<std::string_view>::format(text.view(), context); }
};
