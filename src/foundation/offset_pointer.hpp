#pragma once

#include <cstdint>
#include <cstring>

namespace zub::offset
{

/// Containers inside stored records refer to their elements by a signed byte
/// distance from the field that holds it, so a record image stays valid when
/// it is copied as bytes to any address. This value means "no elements".
inline constexpr std::int64_t null_offset = static_cast<std::int64_t>(0x8000000000000000ULL);

template<typename T>
T* resolve(const std::int64_t& field) noexcept
{
    if (field == null_offset)
    {
        return nullptr;
    }
    // Integer arithmetic: the target lies outside the object holding the field.
    return reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(&field) + field);
}

inline std::int64_t distance_to(const std::int64_t& field, const void* target) noexcept
{
    if (target == nullptr)
    {
        return null_offset;
    }
    return reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(&field);
}

}
