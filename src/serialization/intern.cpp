#include "serialization/intern.hpp"

namespace zub::serialization
{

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

InternFunction::InternFunction(KeyType const& key) : m_type(&key), m_ids(0, KeyHash {}, KeyEqual { &key }) {}

bool InternFunction::KeyEqual::operator()(const Key& lhs, const Key& rhs) const
{
    if (type->view != nullptr)
        return lhs.view == rhs.view;
    if (type->repositories != nullptr && type->repositories(lhs.value.get()) != type->repositories(rhs.value.get()))
        return false;
    return type->equal(lhs.value.get(), rhs.value.get());
}

InternFunction::Key InternFunction::probe(void const* value) const
{
    if (m_type->view != nullptr)
    {
        const ViewKey view = m_type->view(value);
        return { view, nullptr, m_type->view_hash != nullptr ? m_type->view_hash(view) : hash_view_key(view) };
    }
    // An alias without an owner: the probe refers to the caller's value.
    return { {}, std::shared_ptr<void const>(std::shared_ptr<void const>(), value), m_type->hash(value) };
}

std::pair<std::size_t, bool> InternFunction::operator()(void const* value, std::size_t proposed_id)
{
    Key key = probe(value);
    if (const auto found = m_ids.find(key); found != m_ids.end())
        return { found->second, false };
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
        repositories[0] = m_type->view(value).repository;
    else if (m_type->repositories != nullptr)
        repositories = m_type->repositories(value);
    for (void const* repository : repositories)
    {
        if (repository != nullptr)
            m_owners.try_emplace(repository, owner);
    }
}

}
