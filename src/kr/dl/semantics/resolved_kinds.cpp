/*
 * Reorders the memo's slots by last use, reusing the last one for a new key.
 */
#include "kr/dl/semantics/resolved_kinds.hpp"

namespace talvo::kr::dl::semantics
{

void ResolvedKinds::serve(const Key& key) noexcept
{
    auto position = std::find_if(m_served.begin(), m_served.end(), [&](const Served& served) { return static_cast<const Key&>(served) == key; });
    if (position == m_served.end())
    {
        position = m_served.end() - 1;
        static_cast<Key&>(*position) = key;
        for (auto& entries : position->entries)
        {
            entries.clear();
        }
    }
    // With slots A B C D and C served, the order becomes C A B D.
    std::rotate(m_served.begin(), position, position + 1);
}

}
