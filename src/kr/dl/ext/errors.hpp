#pragma once

#include <stdexcept>

// The failures of the Ext family with a fixed message, one thrower per message.
namespace talvo::kr::dl
{

[[noreturn]] inline void throw_register_identifier_out_of_range() { throw std::out_of_range("Register identifier index is out of range."); }

}
