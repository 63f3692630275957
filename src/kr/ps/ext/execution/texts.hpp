#pragma once

// The text forms of execution-record views:
// "RegisterValues(concepts=[...], roles=[...])",
// "CallArguments(concepts=[...], roles=[...], booleans=[...], numericals=[...])",
// "CallStack(module=..., memory_state=..., registers=..., arguments=..., caller=...)"
// with the caller's whole text nested, and
// "ExecutionState(state=..., program=..., phase=..., call_stack=...)";
// "<nullopt>" for an absent value. A text is written into one buffer; nested
// records are written straight into the enclosing one. The writers are
// compiled once per tag.

#include "kr/ps/ext/execution/views.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace talvo::kr::ps::ext
{

/// Append the view's text to `out`. Look-up failures of any record named on
/// the way propagate (the text written so far stays in `out`). A call stack
/// whose caller chain does not descend to lower indices at every step raises
/// `std::logic_error` "Call stack caller chain is not finite." before
/// anything is written.
template<typename T>
void append_text(std::string& out, const RegisterValuesView<T>& view);
template<typename T>
void append_text(std::string& out, const CallArgumentsView<T>& view);
template<typename T>
void append_text(std::string& out, const CallStackView<T>& view);
template<typename T>
void append_text(std::string& out, const ExecutionStateView<T>& view);

#define TALVO_KR_PS_EXT_EXECUTION_TEXTS(PREFIX, T)                                        \
    PREFIX template void append_text(std::string&, const RegisterValuesView<T>&);         \
    PREFIX template void append_text(std::string&, const CallArgumentsView<T>&);          \
    PREFIX template void append_text(std::string&, const CallStackView<T>&);              \
    PREFIX template void append_text(std::string&, const ExecutionStateView<T>&);

TALVO_KR_PS_EXT_EXECUTION_TEXTS(extern, qel::GroundTag)
TALVO_KR_PS_EXT_EXECUTION_TEXTS(extern, qel::LiftedTag)

}

/// An execution-record view prints its text form.
template<typename X, typename T>
struct fmt::formatter<zub::View<zub::Index<X>, talvo::kr::ps::ext::ExecutionRepository<T>>> : fmt::formatter<std::string_view>
{
    auto format(const zub::View<zub::Index<X>, talvo::kr::ps::ext::ExecutionRepository<T>>& view, fmt::format_context& context) const
    {
        std::string text;
        talvo::kr::ps::ext::append_text(text, view);
        return fmt::formatter<std::string_view>::format(text, context);
    }
};
