#pragma once

#include "serialization/native_type.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace zub::serialization
{

/// The intern function of a table (the target of `Table::intern`): the map
/// from each value met to its row id, keyed as the table type's `KeyType`
/// says, and the owners of the repositories its keys refer into.
class InternFunction
{
public:
    explicit InternFunction(KeyType const& key);

    /// (the id of the equal value met before, false), storing nothing; or
    /// (`proposed_id`, true), the value now stored under it. A throw leaves
    /// the map unchanged.
    std::pair<std::size_t, bool> operator()(void const* value, std::size_t proposed_id);

    /// Keeps `owner` as the owner of the repository that `value` refers into,
    /// unless an owner of that repository is kept already.
    void retain(void const* value, std::shared_ptr<void const> const& owner);

private:
    struct Key
    {
        /// Keys by view: the view's key. Keys by the value's own equality:
        /// the clear counts of the value's two repositories when it was met,
        /// in `index` and `value`; the other members zero.
        ViewKey view;
        /// The value's copy, for keys by the value's own equality.
        std::shared_ptr<void const> value;
        std::uint64_t hash = 0;
    };

    struct KeyHash
    {
        std::size_t operator()(const Key& key) const noexcept { return key.hash; }
    };

    struct KeyEqual
    {
        KeyType const* type;
        bool operator()(const Key& lhs, const Key& rhs) const;
    };

    /// The key of `value`, referring to the value without owning it.
    Key probe(void const* value) const;

    KeyType const* m_type;
    std::unordered_map<Key, std::size_t, KeyHash, KeyEqual> m_ids;
    std::unordered_map<void const*, std::shared_ptr<void const>> m_owners;
};

}
