#pragma once

#include <stdexcept>

// The failures of the feature grammars with a fixed message, one thrower per
// message.
namespace talvo::kr::dl::grammar
{

[[noreturn]] inline void throw_unknown_grammar_specification() { throw std::invalid_argument("Unknown grammar specification."); }

}
