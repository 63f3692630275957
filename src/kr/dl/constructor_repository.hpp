#pragma once

#include "kr/families.hpp"

#include <cstdint>

namespace talvo::kr::dl
{

/// The store of one family's constructors, one table per constructor kind and
/// category; the tables are added with the constructor kinds. Its identity
/// index is what views of its constructors compare and hash by. Owned by
/// shared pointers and never copied or moved.
template<typename F>
class BasicConstructorRepository
{
public:
    explicit BasicConstructorRepository(std::uint64_t index) : m_index(index) {}
    BasicConstructorRepository(const BasicConstructorRepository&) = delete;
    BasicConstructorRepository& operator=(const BasicConstructorRepository&) = delete;

    const std::uint64_t& get_index() const noexcept { return m_index; }

    /// Empties every table, keeping its storage; the identity stays.
    void clear() {}

private:
    std::uint64_t m_index;
};

}
