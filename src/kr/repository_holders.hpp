#pragma once

// The repositories whose records name the records of another: a policy
// repository's features name constructors of its constructor repository.
// The named repository counts those that hold records and refuses to be
// cleared while any does, since a clear would hand their constructors'
// indices to other constructors.

#include "kr/errors.hpp"

#include <atomic>
#include <cstdint>

namespace talvo::kr
{

class RepositoryHold;

/// The number of repositories over one repository that hold records naming
/// its records. Holds are taken and dropped with the interpreter lock held,
/// as every write from Python runs with it; the count is atomic all the same,
/// since the last owner of a repository may let go of it on another thread.
class RepositoryHolders
{
public:
    RepositoryHolders() = default;
    RepositoryHolders(const RepositoryHolders&) = delete;
    RepositoryHolders& operator=(const RepositoryHolders&) = delete;

    /// Throws `std::logic_error` "The constructor repository cannot be
    /// cleared while a policy repository over it holds records: clear the
    /// policy repository first." while a hold is taken; `clear` calls it
    /// before it changes anything.
    void require_none() const
    {
        if (m_count.load(std::memory_order_acquire) != 0)
        {
            throw_constructor_repository_held();
        }
    }

private:
    friend class RepositoryHold;

    mutable std::atomic<std::uint32_t> m_count { 0 };
};

/// Counts one holder for the hold's lifetime; the counted repository must
/// outlive it.
class RepositoryHold
{
public:
    explicit RepositoryHold(const RepositoryHolders& holders) noexcept : m_holders(&holders) { m_holders->m_count.fetch_add(1, std::memory_order_acq_rel); }
    ~RepositoryHold() { m_holders->m_count.fetch_sub(1, std::memory_order_acq_rel); }
    RepositoryHold(const RepositoryHold&) = delete;
    RepositoryHold& operator=(const RepositoryHold&) = delete;

private:
    const RepositoryHolders* m_holders;
};

}
