#pragma once

#include "foundation/diagnostics.hpp"
#include "kr/semantic_error.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The failures of evaluation with a fixed message, one thrower per message.
// Each throws before anything is read or changed.
namespace talvo::kr::dl::semantics
{

/// `InvalidExpressionError` "A state's task is not over the formalism layer
/// of <what>.": a state whose task's formalism layer is neither the layer of
/// `what` (as "the constructor repository") nor a child of it, so that the
/// symbols of one would be read as those of the other.
[[noreturn]] inline void throw_foreign_state(std::string_view what)
{
    std::string message = "A state's task is not over the formalism layer of ";
    message += what;
    message += '.';
    throw InvalidExpressionError(message, zub::diagnostics::Diagnostic { message, {}, {} });
}

/// `std::invalid_argument` "The state's task is not over the formalism layer
/// of the denotation repository.": a denotation repository made for another
/// planning domain or task than the state's, whose objects would be read as
/// those of the state's task.
[[noreturn]] inline void throw_denotations_of_another_layer()
{
    throw std::invalid_argument("The state's task is not over the formalism layer of the denotation repository.");
}

/// `std::invalid_argument` "The denotation caches were filled on states of
/// <m> objects, not <n>: call clear() on them before evaluating on a state of
/// another object count."
[[noreturn]] inline void throw_caches_object_count(std::uint32_t filled, std::uint32_t given)
{
    throw std::invalid_argument("The denotation caches were filled on states of " + std::to_string(filled) + " objects, not " + std::to_string(given)
                                + ": call clear() on them before evaluating on a state of another object count.");
}

}
