#pragma once

// The readers of a repository that run without the interpreter lock: the
// sketch search, the module-program search and the structural termination
// test read policy and constructor repositories while other Python threads
// run. Each repository counts them and refuses to be written while any runs.

#include "kr/errors.hpp"

#include <atomic>
#include <cstdint>

namespace talvo::kr
{

class RepositoryReadMark;

/// The number of running readers of one repository. Marks are taken and
/// dropped with the interpreter lock held, as every write from Python runs
/// with it: a write that passed `require_none` ends before a reader starts.
class RepositoryReaders
{
public:
    RepositoryReaders() = default;
    RepositoryReaders(const RepositoryReaders&) = delete;
    RepositoryReaders& operator=(const RepositoryReaders&) = delete;

    /// Throws `std::runtime_error` "The repository is in use by a running
    /// search or termination test." while a reader runs; the writing entries
    /// call it before they change anything.
    void require_none() const
    {
        if (m_count.load(std::memory_order_acquire) != 0)
        {
            throw_repository_in_use();
        }
    }

private:
    friend class RepositoryReadMark;

    mutable std::atomic<std::uint32_t> m_count { 0 };
};

/// Counts one reader of a repository for the mark's lifetime; the repository
/// must outlive the mark. Marks of one repository may overlap: readers do not
/// exclude each other.
class RepositoryReadMark
{
public:
    explicit RepositoryReadMark(const RepositoryReaders& readers) noexcept : m_readers(&readers) { m_readers->m_count.fetch_add(1, std::memory_order_acq_rel); }
    ~RepositoryReadMark() { m_readers->m_count.fetch_sub(1, std::memory_order_acq_rel); }
    RepositoryReadMark(const RepositoryReadMark&) = delete;
    RepositoryReadMark& operator=(const RepositoryReadMark&) = delete;

private:
    const RepositoryReaders* m_readers;
};

}
