#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zub
{

/// One block of an append-only byte store: its bytes, their number and how
/// many are handed out.
struct ByteSegment
{
    std::unique_ptr<std::byte[]> data;
    std::uint64_t capacity = 0;
    std::uint64_t used = 0;

    /// A block of `capacity` uninitialised bytes, `used` of them handed out.
    static ByteSegment make(std::uint64_t capacity, std::uint64_t used)
    {
        return ByteSegment { std::unique_ptr<std::byte[]>(new std::byte[capacity]), capacity, used };
    }
};

}
