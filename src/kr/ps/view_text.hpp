#pragma once

// The text of a view of a policy record: what the overload of `text_of` for
// its index type, found by argument-dependent look-up beside the record,
// writes.

#include "foundation/index.hpp"
#include "foundation/view.hpp"

#include <fmt/format.h>

#include <string_view>

namespace talvo::kr::ps
{
template<typename F, typename L, typename C>
class BasicRepository;
}

/// A view of a policy record prints its text form.
template<typename T, typename F, typename L, typename C>
struct fmt::formatter<zub::View<zub::Index<T>, talvo::kr::ps::BasicRepository<F, L, C>>> : fmt::formatter<std::string_view>
{
    auto format(const zub::View<zub::Index<T>, talvo::kr::ps::BasicRepository<F, L, C>>& view, fmt::format_context& context) const
    {
        // Found by argument-dependent look-up, among the overloads of every
        // policy record.
        return fmt::formatter<std::string_view>::format(text_of(view.get_repository(), view.get_index()), context);
    }
};
