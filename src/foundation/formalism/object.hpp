#pragma once

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"

#include <tuple>

namespace zub::formalism
{

/// An object symbol of the planning formalism; `Tag` is the planning
/// library's object tag.
template<typename Tag>
struct Object
{
};

}

namespace zub
{

template<typename Tag>
struct Data<formalism::Object<Tag>> : comparison::Mixin<Data<formalism::Object<Tag>>>
{
    Index<formalism::Object<Tag>> index;
    String name;

    Data() = default;
    explicit Data(String name_) : name(std::move(name_)) {}

    auto identifying_members() const noexcept { return std::tie(name); }
};

}
