#pragma once

#include <stdexcept>

// The failures of the policies with a fixed message, one thrower per message.
namespace talvo::kr::ps
{

[[noreturn]] inline void throw_unknown_sketch_specification() { throw std::invalid_argument("Unknown sketch specification."); }
[[noreturn]] inline void throw_unknown_module_specification() { throw std::invalid_argument("Unknown module specification."); }

}
