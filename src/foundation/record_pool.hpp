#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace zub
{

/// Recycles small working records. Giving a record back never allocates (the
/// room is reserved when the record is made), so it is safe in clean-up paths.
template<typename Record>
class RecordPool
{
public:
    /// A free record (the caller resets its fields), or a new default one.
    Record* acquire()
    {
        if (!m_free.empty())
        {
            Record* record = m_free.back();
            m_free.pop_back();
            return record;
        }
        const auto wanted = m_owned.size() + 1;
        grow_to(m_owned, wanted);
        grow_to(m_free, wanted);
        m_owned.push_back(std::make_unique<Record>());
        return m_owned.back().get();
    }

    void release(Record* record) noexcept { m_free.push_back(record); }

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

}
