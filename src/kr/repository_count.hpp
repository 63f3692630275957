#pragma once

// A count of the users of a repository that keep it from being changed, and
// the mark that counts one user for its lifetime. The readers of a repository
// (kr/repository_readers.hpp) and the repositories that hold its records
// (kr/repository_holders.hpp) are such counts, each refusing with its own
// error.

#include <atomic>
#include <cstdint>

namespace talvo::kr
{

template<typename Count>
class CountedMark;

/// The number of marks taken on one repository; `require_none` calls
/// `Refuse` (which throws) while any is taken. Marks are taken and dropped
/// with the interpreter lock held, as every write from Python runs with it:
/// a write that passed `require_none` ends before a mark is taken. The count
/// is atomic all the same, since the last owner of a marked object may let
/// go of it on another thread.
template<void (*Refuse)()>
class RepositoryCount
{
public:
    RepositoryCount() = default;
    RepositoryCount(const RepositoryCount&) = delete;
    RepositoryCount& operator=(const RepositoryCount&) = delete;

    /// Nothing while no mark is taken; else `Refuse()`. The entries that
    /// change the repository call it before they change anything.
    void require_none() const
    {
        if (m_count.load(std::memory_order_acquire) != 0)
        {
            Refuse();
        }
    }

private:
    template<typename Count>
    friend class CountedMark;

    mutable std::atomic<std::uint32_t> m_count { 0 };
};

/// Counts one user in `count` for the mark's lifetime; the counted
/// repository must outlive the mark. Marks of one count may overlap.
template<typename Count>
class CountedMark
{
public:
    explicit CountedMark(const Count& count) noexcept : m_count(&count) { m_count->m_count.fetch_add(1, std::memory_order_acq_rel); }
    ~CountedMark() { m_count->m_count.fetch_sub(1, std::memory_order_acq_rel); }
    CountedMark(const CountedMark&) = delete;
    CountedMark& operator=(const CountedMark&) = delete;

private:
    const Count* m_count;
};

}
