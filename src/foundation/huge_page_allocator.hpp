#pragma once

// An allocator for large tables that are read and written at random
// positions, as open-addressing hash tables of millions of entries are.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace zub
{

/// The size of a transparent huge page on x86-64 and of the blocks that
/// `HugePageAllocator` maps.
inline constexpr std::size_t huge_page_bytes = std::size_t { 2 } << 20;

/// Allocates as `std::allocator` does below `huge_page_bytes`; a block of
/// that size or more is mapped on its own, aligned to and rounded up to whole
/// huge pages, and advised for transparent huge pages, so that a table read
/// at random positions takes one TLB entry and one page fault per 2 MiB
/// rather than per 4 KiB. Such a block is unmapped when it is freed, its
/// memory given back at once. Where the system gives no huge pages the advice
/// is ignored and the block is made of small pages. Throws std::bad_alloc.
template<typename T>
class HugePageAllocator
{
public:
    using value_type = T;

    HugePageAllocator() noexcept = default;
    template<typename Other>
    HugePageAllocator(const HugePageAllocator<Other>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > max_count)
        {
            throw std::bad_alloc();
        }
        if (count * sizeof(T) < huge_page_bytes)
        {
            return std::allocator<T> {}.allocate(count);
        }
        // Mapped with one huge page to spare, then trimmed to the aligned part.
        const auto bytes = whole_pages(count * sizeof(T));
        void* mapped = mmap(nullptr, bytes + huge_page_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
        {
            throw std::bad_alloc();
        }
        auto* const start = static_cast<std::byte*>(mapped);
        auto* const aligned = start + (huge_page_bytes - reinterpret_cast<std::uintptr_t>(start) % huge_page_bytes) % huge_page_bytes;
        if (aligned != start)
        {
            munmap(start, static_cast<std::size_t>(aligned - start));
        }
        munmap(aligned + bytes, static_cast<std::size_t>(start + huge_page_bytes - aligned));
        madvise(aligned, bytes, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count * sizeof(T) < huge_page_bytes)
        {
            std::allocator<T> {}.deallocate(block, count);
            return;
        }
        munmap(block, whole_pages(count * sizeof(T)));
    }

    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) noexcept { return true; }

private:
    static constexpr std::size_t max_count = (~std::size_t { 0 } - 2 * huge_page_bytes) / sizeof(T);

    static std::size_t whole_pages(std::size_t bytes) noexcept { return (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes; }
};

}
