#pragma once

// The docstrings that name the call-depth bound of module-program runs take
// its figure from the one constant the kr library stops calls at.

#include "kr/ps/ext/execution/successor_expander.hpp"

#include <string>
#include <string_view>

namespace talvo::python
{

/// `head`, the call-depth bound in decimal, then `tail`.
inline std::string with_call_depth_limit(std::string_view head, std::string_view tail)
{
    return std::string(head) + std::to_string(kr::ps::ext::call_depth_limit) + std::string(tail);
}

}
