#include "foundation/trivial_vector.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zub
{
namespace
{
constexpr std::size_t small_page = 4096;
constexpr std::size_t huge_page = std::size_t { 1 } << 21;
/// Blocks from this size on are mappings of their own: the C library would
/// take them from its heap, where each growth leaves the old block behind as
/// a hole that stays resident.
constexpr std::size_t mapping_from = std::size_t { 1 } << 16;
/// Blocks from this size on are asked to lie in huge pages: the part of the
/// last huge page past the used bytes, resident all the same, is then at
/// most half of the block.
constexpr std::size_t huge_page_advice_from = 2 * huge_page;
/// ThreadSanitizer does not follow `mremap`: the range that a block leaves
/// keeps the accesses of the thread that wrote it, and another thread's
/// block remapped onto that range later would be reported as racing with
/// them. Under it a mapping grows by a new mapping and a copy, which the
/// sanitizer follows (`munmap` clears the range's accesses).
#if defined(__SANITIZE_THREAD__)
constexpr bool remaps_mappings = false;
#else
constexpr bool remaps_mappings = true;
#endif

#if defined(__linux__)
/// Advice only: without huge pages the block works the same.
void advise_huge_pages(void* block, std::size_t block_bytes)
{
    if (block_bytes >= huge_page_advice_from)
    {
        madvise(block, block_bytes, MADV_HUGEPAGE);
    }
}
#endif
}

void* TrivialBlocks::grow(void* block, std::size_t used, std::size_t& block_bytes, std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= mapping_from)
    {
        const auto page = bytes >= huge_page ? huge_page : small_page;
        const auto rounded = (bytes + page - 1) / page * page;
        if (remaps_mappings && block_bytes >= mapping_from)
        {
            // A mapping of its own: the kernel moves its pages, the advice
            // goes with them. A trimmed block has two parts of different
            // advice, which the kernel does not remap as one: it is copied.
            void* moved = mremap(block, block_bytes, rounded, MREMAP_MAYMOVE);
            if (moved != MAP_FAILED)
            {
                advise_huge_pages(moved, rounded);
                block_bytes = rounded;
                return moved;
            }
        }
        void* mapped = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
        {
            throw std::bad_alloc();
        }
        advise_huge_pages(mapped, rounded);
        if (used != 0)
        {
            std::memcpy(mapped, block, used);
        }
        release(block, block_bytes);
        block_bytes = rounded;
        return mapped;
    }
#endif
    // Large blocks of the C library grow by remapping as well.
    void* grown = std::realloc(block, bytes);
    if (grown == nullptr)
    {
        throw std::bad_alloc();
    }
    block_bytes = bytes;
    return grown;
}

void TrivialBlocks::trim([[maybe_unused]] void* block, [[maybe_unused]] std::size_t used, [[maybe_unused]] std::size_t block_bytes) noexcept
{
#if defined(__linux__)
    const auto kept = (used + small_page - 1) / small_page * small_page;
    if (block_bytes < huge_page_advice_from || kept >= block_bytes)
    {
        return;
    }
    // Advice only, as at growth: a failure leaves the memory resident. The
    // rest is kept out of huge pages first, so that the kernel does not
    // gather it into one again in the background.
    auto* rest = static_cast<std::byte*>(block) + kept;
    madvise(rest, block_bytes - kept, MADV_NOHUGEPAGE);
    madvise(rest, block_bytes - kept, MADV_DONTNEED);
#endif
}

void TrivialBlocks::release(void* block, std::size_t block_bytes) noexcept
{
#if defined(__linux__)
    if (block_bytes >= mapping_from)
    {
        munmap(block, block_bytes);
        return;
    }
#endif
    std::free(block);
}
}
