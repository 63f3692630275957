#pragma once

#include "kr/dl/constructor_repository.hpp"
#include "kr/ps/policy_types.hpp"

#include <cstdint>
#include <memory>

namespace talvo::kr::ps
{

/// The policy repository of family F: one table per type of L (added with the
/// policy types), layered over an optional parent, and the constructor
/// repository C its features' constructors live in. Its identity index is what
/// views of its records compare and hash by.
template<typename F, typename L, typename C>
class BasicRepository
{
public:
    BasicRepository(C dl_repository, std::uint64_t index, const BasicRepository* parent = nullptr) :
        m_parent(parent),
        m_root(parent ? parent->m_root : this),
        m_dl_repository(std::move(dl_repository)),
        m_index(index)
    {
    }
    BasicRepository(const BasicRepository&) = delete;
    BasicRepository& operator=(const BasicRepository&) = delete;

    const std::uint64_t& get_index() const noexcept { return m_index; }
    const C& get_dl_repository() const noexcept { return m_dl_repository; }
    const BasicRepository* get_parent() const noexcept { return m_parent; }
    const BasicRepository* get_root() const noexcept { return m_root; }

    /// Empties every table, keeping its storage; the identity stays.
    void clear() {}

private:
    const BasicRepository* m_parent;
    const BasicRepository* m_root;
    C m_dl_repository;
    std::uint64_t m_index;
};

/// The policy repository of family F.
template<typename F>
using Repository = BasicRepository<F, typename PolicyTypesOf<F>::type, std::shared_ptr<kr::dl::BasicConstructorRepository<F>>>;

}
