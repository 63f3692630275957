#pragma once

#include <concepts>

namespace zub
{

/// Base of a repository: its identity number, which views of its records
/// compare and hash by, so that two live repositories of one kind never
/// share one. The copy is deleted here, which leaves every repository built
/// on it neither copyable nor movable: a copy would carry the same identity,
/// and views hold the repository's address.
template<std::unsigned_integral Number>
class RepositoryIdentity
{
public:
    explicit RepositoryIdentity(Number index) noexcept : m_index(index) {}
    RepositoryIdentity(const RepositoryIdentity&) = delete;
    RepositoryIdentity& operator=(const RepositoryIdentity&) = delete;

    /// The identity number, fixed for the repository's life.
    const Number& get_index() const noexcept { return m_index; }

protected:
    ~RepositoryIdentity() = default;

private:
    Number m_index;
};

}
