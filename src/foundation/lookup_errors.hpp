/*
 * Each helper throws std::out_of_range with a fixed text that tells a miss in one local repository
 * from a miss in every layer, and noreturn lets a look-up end in the call without a dummy return.
 */
#pragma once

#include <stdexcept>

namespace zub
{

// The failures of the repository look-ups, one message each.

[[noreturn]] inline void throw_symbol_not_in_local_repository() { throw std::out_of_range("Symbol index not found in local repository."); }

[[noreturn]] inline void throw_symbol_not_in_any_layer() { throw std::out_of_range("Symbol index not found in any repository layer."); }

[[noreturn]] inline void throw_binding_not_in_local_repository()
{
    throw std::out_of_range("Relation binding index not found in local repository.");
}

[[noreturn]] inline void throw_binding_not_in_any_layer()
{
    throw std::out_of_range("Relation binding index not found in any repository layer.");
}

}
