#pragma once

#include <cstdint>

namespace talvo::kr::dl::semantics
{

/// Interns the denotations that evaluation produces, one record set per
/// category (added with the evaluation). Its identity index is what views of
/// its denotations compare and hash by. Lives on the heap behind shared
/// pointers; never copied or moved.
class DenotationRepository
{
public:
    explicit DenotationRepository(std::uint64_t index) : m_index(index) {}
    DenotationRepository(const DenotationRepository&) = delete;
    DenotationRepository& operator=(const DenotationRepository&) = delete;

    const std::uint64_t& get_index() const noexcept { return m_index; }

private:
    std::uint64_t m_index;
};

}
