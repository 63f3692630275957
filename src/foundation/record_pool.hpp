#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zub
{

/// Recycles small working records. Giving a record back never allocates (the
/// room is reserved when the record is made), so it is safe in clean-up paths.
/// Records never move; the pool only grows and frees them all when it goes.
template<typename Record>
class RecordPool
{
public:
    /// The record given back last (as its last user left it; the caller
    /// resets its fields), or a new default one. A throw leaves the pool
    /// holding what it held, possibly with larger capacities.
    Record* acquire()
    {
        if (m_free_count != 0)
        {
            return m_free[--m_free_count];
        }
        return make_record();
    }

    void release(Record* record) noexcept { m_free[m_free_count++] = record; }

    /// The number of records the pool ever made.
    std::uint64_t owned_count() const noexcept { return m_owned.size(); }
    /// The number of records not in use.
    std::uint64_t free_count() const noexcept { return m_free_count; }

private:
    /// A new record, with room for it among the free ones made first.
    [[gnu::noinline]] Record* make_record()
    {
        const auto wanted = m_owned.size() + 1;
        if (m_free_capacity < wanted)
        {
            const auto capacity = std::max<std::size_t>(wanted, 2 * m_free_capacity);
            auto free = std::make_unique_for_overwrite<Record*[]>(capacity);
            std::copy_n(m_free.get(), m_free_count, free.get());
            m_free = std::move(free);
            m_free_capacity = capacity;
        }
        if (m_owned.capacity() < wanted)
        {
            m_owned.reserve(std::max(wanted, 2 * m_owned.capacity()));
        }
        m_owned.push_back(std::make_unique<Record>());
        return m_owned.back().get();
    }

    std::vector<std::unique_ptr<Record>> m_owned;
    /// The records not in use, `m_free_count` of them, in room for every
    /// record owned: giving one back never allocates.
    std::unique_ptr<Record*[]> m_free;
    std::size_t m_free_count = 0;
    std::size_t m_free_capacity = 0;
};

/// One record taken from a `RecordPool`, given back when the handle goes
/// (returns and exceptions alike). Move-only; a moved-from handle holds
/// nothing.
template<typename Record>
class PooledRecord
{
public:
    explicit PooledRecord(RecordPool<Record>& pool) : m_pool(&pool), m_record(pool.acquire()) {}
    PooledRecord(PooledRecord&& other) noexcept : m_pool(other.m_pool), m_record(std::exchange(other.m_record, nullptr)) {}
    PooledRecord& operator=(PooledRecord&& other) noexcept
    {
        if (this != &other)
        {
            give_back();
            m_pool = other.m_pool;
            m_record = std::exchange(other.m_record, nullptr);
        }
        return *this;
    }
    PooledRecord(const PooledRecord&) = delete;
    PooledRecord& operator=(const PooledRecord&) = delete;
    ~PooledRecord() { give_back(); }

    Record& operator*() const noexcept { return *m_record; }
    Record* operator->() const noexcept { return m_record; }

private:
    void give_back() noexcept
    {
        if (m_record != nullptr)
        {
            m_pool->release(m_record);
        }
    }

    RecordPool<Record>* m_pool;
    Record* m_record;
};

}
