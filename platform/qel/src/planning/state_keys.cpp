#include "planning/state_keys.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qel::planning
{
namespace
{
constexpr std::size_t huge_page = std::size_t { 1 } << 21;
}

ZeroedWords::ZeroedWords(std::size_t size) : m_size(size)
{
    const auto bytes = size * sizeof(std::uint64_t);
    if (bytes >= huge_page)
    {
        // Whole huge pages: aligned_alloc wants a multiple of the alignment.
        const auto rounded = (bytes + huge_page - 1) / huge_page * huge_page;
        auto* memory = static_cast<std::uint64_t*>(std::aligned_alloc(huge_page, rounded));
        if (!memory)
            throw std::bad_alloc();
#if defined(__linux__)
        // Advice only: without huge pages the words work the same.
        madvise(memory, rounded, MADV_HUGEPAGE);
#endif
        std::memset(memory, 0, bytes);
        m_words.reset(memory);
        return;
    }
    auto* memory = static_cast<std::uint64_t*>(std::calloc(size == 0 ? 1 : size, sizeof(std::uint64_t)));
    if (!memory)
        throw std::bad_alloc();
    m_words.reset(memory);
}

void ZeroedWords::Free::operator()(std::uint64_t* words) const { std::free(words); }
}
