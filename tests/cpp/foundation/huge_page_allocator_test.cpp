#include "foundation/huge_page_allocator.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace huge_page_allocator_test
{
namespace
{
using zub::huge_page_bytes;
using zub::HugePageAllocator;

TEST(HugePageAllocator, GivesWritableBlocksBelowAtAndAboveTheHugePageSize)
{
    // (bytes, whether the block is mapped on its own and aligned to a huge page)
    const std::pair<std::size_t, bool> cases[] = {
        { 16, false },
        { huge_page_bytes - 8, false },
        { huge_page_bytes, true },
        { huge_page_bytes + 8, true },
        { 3 * huge_page_bytes + 8, true },
    };
    HugePageAllocator<std::uint64_t> allocator;
    for (const auto& [bytes, mapped] : cases)
    {
        const auto count = bytes / sizeof(std::uint64_t);
        auto* block = allocator.allocate(count);
        if (mapped)
        {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % huge_page_bytes, 0u) << bytes;
        }
        for (std::size_t i = 0; i < count; i += 512)
        {
            block[i] = i;
        }
        block[count - 1] = count;
        EXPECT_EQ(block[0], 0u);
        EXPECT_EQ(block[count - 1], count) << bytes;
        allocator.deallocate(block, count);
    }
}

TEST(HugePageAllocator, RefusesACountBeyondTheAddressSpace)
{
    HugePageAllocator<std::uint64_t> allocator;
    EXPECT_THROW(static_cast<void>(allocator.allocate(~std::size_t { 0 } / sizeof(std::uint64_t))), std::bad_alloc);
}
}
}
