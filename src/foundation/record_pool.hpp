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
        if (!m_free.empty())
        {
            Record* record = m_free.back();
            m_free.pop_back();
            return record;
        }
        const auto wanted = m_owned.size() + 1;
        grow_to(m_free, wanted);
        grow_to(m_owned, wanted);
        m_owned.push_back(std::make_unique<Record>());
        return m_owned.back().get();
    }

    void release(Record* record) noexcept { m_free.push_back(record); }

    /// The number of records the pool ever made.
    std::uint64_t owned_count() const noexcept { return m_owned.size(); }
    /// The number of records not in use.
    std::uint64_t free_count() const noexcept { return m_free.size(); }

private:
    template<typename Vector>
    static void grow_to(Vector& vector, std::size_t wanted)
    {
        if (vector.capacity() < wanted)
        {
            vector.reserve(vector.capacity() == 0 ? wanted : std::max(wanted, 2 * vector.capacity()));
        }
    }

    std::vector<std::unique_ptr<Record>> m_owned;
    std::vector<Record*> m_free;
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
