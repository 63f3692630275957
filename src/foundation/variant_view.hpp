#pragma once

#include "foundation/offset_variant.hpp"
#include "foundation/view.hpp"

namespace zub
{

/// A variant stored inside a record of repository R, referred to in place
/// together with R, which its alternatives' indices name records of. Valid as
/// long as the record is stored.
template<typename... Ts, typename R>
struct View<Variant<Ts...>, R>
{
    const R* repository = nullptr;
    const Variant<Ts...>* value = nullptr;

    View() = default;
    View(const R& repository_, const Variant<Ts...>& value_) noexcept : repository(&repository_), value(&value_) {}

    const Variant<Ts...>& get_value() const noexcept { return *value; }
    const R& get_repository() const noexcept { return *repository; }
};

}
