#pragma once

// The records of the extended policy family that are a name alone: memory
// states and module symbols. Both are interned by name, one table each.

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "kr/dl/ext/declarations.hpp"

#include <string>
#include <tuple>

namespace talvo::kr::ps::ext
{

/// The record of `Self`: its own index, then its name (every byte kept).
/// Records are equal when their names are equal byte for byte and order by
/// name in signed byte order, a proper prefix first; they hash as a record of
/// one member, the name. The index never takes part.
template<typename Self>
struct NameRecord
{
    zub::Index<Self> index;
    zub::String name;

    auto identifying_members() const noexcept { return std::tie(name); }
    auto identifying_members() noexcept { return std::tie(name); }

    friend bool operator==(const NameRecord& lhs, const NameRecord& rhs) noexcept { return lhs.name == rhs.name; }
    friend bool operator<(const NameRecord& lhs, const NameRecord& rhs) noexcept { return kr::dl::compare_signed_bytes(lhs.name, rhs.name) < 0; }
    friend bool operator<=(const NameRecord& lhs, const NameRecord& rhs) noexcept { return kr::dl::compare_signed_bytes(lhs.name, rhs.name) <= 0; }
    friend bool operator>(const NameRecord& lhs, const NameRecord& rhs) noexcept { return kr::dl::compare_signed_bytes(lhs.name, rhs.name) > 0; }
    friend bool operator>=(const NameRecord& lhs, const NameRecord& rhs) noexcept { return kr::dl::compare_signed_bytes(lhs.name, rhs.name) >= 0; }
};

/// What a stored name record prints: its name itself, without quotes. A
/// missing record throws `std::out_of_range` "Symbol index not found in
/// local repository.".
template<typename R, typename Self>
    requires std::is_base_of_v<NameRecord<Self>, zub::Data<Self>>
std::string text_of(const R& repository, zub::Index<Self> index)
{
    return repository[index].name.str();
}

}
