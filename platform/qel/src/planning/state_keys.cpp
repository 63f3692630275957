#include "planning/state_keys.hpp"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qel::planning
{
namespace
{
constexpr std::size_t small_page = 4096;
constexpr std::size_t huge_page = std::size_t { 1 } << 21;
/// Words from this size on are a mapping of their own, whose pages stay
/// unused until written; the C library's zeroed blocks may be written whole.
constexpr std::size_t mapping_from = std::size_t { 1 } << 16;

std::size_t mapped_bytes(std::size_t bytes)
{
    const auto page = bytes >= huge_page ? huge_page : small_page;
    return (bytes + page - 1) / page * page;
}
}

ZeroedWords::ZeroedWords(std::size_t size) : m_size(size)
{
#if defined(__linux__)
    const auto bytes = size * sizeof(std::uint64_t);
    if (bytes >= mapping_from)
    {
        // A fresh mapping reads as zeros without being written.
        const auto rounded = mapped_bytes(bytes);
        void* memory = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        // Advice only: without huge pages the words work the same.
        if (bytes >= huge_page)
            madvise(memory, rounded, MADV_HUGEPAGE);
        m_words = static_cast<std::uint64_t*>(memory);
        return;
    }
#endif
    m_words = static_cast<std::uint64_t*>(std::calloc(size == 0 ? 1 : size, sizeof(std::uint64_t)));
    if (!m_words)
        throw std::bad_alloc();
}

void ZeroedWords::release() noexcept
{
    if (!m_words)
        return;
#if defined(__linux__)
    const auto bytes = m_size * sizeof(std::uint64_t);
    if (bytes >= mapping_from)
    {
        munmap(m_words, mapped_bytes(bytes));
        return;
    }
#endif
    std::free(m_words);
}
}
