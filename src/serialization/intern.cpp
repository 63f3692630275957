/*
 * Gives each distinct value of a serialization table one row id. A value is turned into a key by
 * `probe`, either from its view or from its own hash and equality, and the map then answers with
 * the id stored earlier or stores the proposed one. Repository clear counts are part of the key,
 * so an index reused after a clear does not match an older record. `retain` separately keeps the
 * owners of the repositories that keys refer into.
 */
#include "serialization/intern.hpp"

namespace zub::serialization
{

// The repository address and the `value` word are left out. Keys differing only there collide and
// are told apart by `KeyEqual`, while equal keys still hash alike.
std::uint64_t hash_view_key(const ViewKey& key) noexcept
{
    // The index as a record of one member, then the view as a record of two:
    // the index's hash and the repository's identity.
    std::uint64_t index_hash = 1;
    hash_combine(index_hash, key.index);
    index_hash += hash_golden_ratio;
    std::uint64_t seed = 2;
    hash_combine(seed, index_hash);
    hash_combine(seed, key.identity);
    return seed + hash_golden_ratio;
}

namespace
{
/// `hash` with the clear counts folded in; unchanged while both are 0, as
/// for every record of a repository never cleared.
std::uint64_t with_clear_counts(std::uint64_t hash, std::uint64_t first, std::uint64_t second) noexcept
{
    if (first != 0 || second != 0)
    {
        hash_combine(hash, first);
        hash_combine(hash, second);
    }
    return hash;
}

// Clear counts are not compared here, because for these keys they sit in `Key::view`, which
// `KeyEqual` has already compared.
bool same_addresses(const Repositories& lhs, const Repositories& rhs) noexcept
{
    return lhs[0].address == rhs[0].address && lhs[1].address == rhs[1].address;
}
}

// Keeps the address of `key` both here and in the comparator, so the `KeyType` must outlive this
// object.
InternFunction::InternFunction(KeyType const& key) : m_type(&key), m_ids(0, KeyHash {}, KeyEqual { &key }) {}

bool InternFunction::KeyEqual::operator()(const Key& lhs, const Key& rhs) const
{
    if (lhs.view != rhs.view)
        return false;
    // A view key is complete in itself and its `value` pointer is null, so the calls below must
    // not be reached for it.
    if (type->view != nullptr)
        return true;
    if (type->repositories != nullptr && !same_addresses(type->repositories(lhs.value.get()), type->repositories(rhs.value.get())))
        return false;
    return type->equal(lhs.value.get(), rhs.value.get());
}

InternFunction::Key InternFunction::probe(void const* value) const
{
    if (m_type->view != nullptr)
    {
        const ViewKey view = m_type->view(value);
        const std::uint64_t hash = m_type->view_hash != nullptr ? m_type->view_hash(view) : hash_view_key(view);
        return { view, nullptr, with_clear_counts(hash, view.clear_count, 0) };
    }
    Repositories repositories {};
    if (m_type->repositories != nullptr)
        repositories = m_type->repositories(value);
    // With repositories cleared 3 and 0 times, `index` becomes 3 and `value` 0. The same value met
    // after another clear has 4 there and so gets a new row.
    const ViewKey clear_counts { nullptr, 0, repositories[0].clear_count, repositories[1].clear_count };
    // An alias without an owner: the probe refers to the caller's value.
    return { clear_counts,
             std::shared_ptr<void const>(std::shared_ptr<void const>(), value),
             with_clear_counts(m_type->hash(value), clear_counts.index, clear_counts.value) };
}

std::pair<std::size_t, bool> InternFunction::operator()(void const* value, std::size_t proposed_id)
{
    Key key = probe(value);
    if (const auto found = m_ids.find(key); found != m_ids.end())
        return { found->second, false };
    // Only a new value is copied, and before the map is touched, so a throwing copy changes
    // nothing. The stored hash stays valid because the copy equals the original. A first value
    // proposed as 0 returns (0, true); an equal one proposed as 1 returns (0, false).
    if (m_type->view == nullptr)
        key.value = m_type->copy(value);
    m_ids.emplace(std::move(key), proposed_id);
    return { proposed_id, true };
}

void InternFunction::retain(void const* value, std::shared_ptr<void const> const& owner)
{
    if (owner == nullptr)
        return;
    Repositories repositories {};
    if (m_type->view != nullptr)
        repositories[0].address = m_type->view(value).repository;
    else if (m_type->repositories != nullptr)
        repositories = m_type->repositories(value);
    // One owner is stored under each non-null address, and `try_emplace` leaves an owner already
    // kept in place.
    for (const auto& repository : repositories)
    {
        if (repository.address != nullptr)
            m_owners.try_emplace(repository.address, owner);
    }
}

}
