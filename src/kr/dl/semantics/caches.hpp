#pragma once

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/errors.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace talvo::kr::dl::semantics
{

/// A cached denotation: its view, and for a concept or role the bit set or
/// rows read from the repository when the entry was made. The repository
/// never moves or drops stored words, so a parent kind reads them without
/// looking the record and its words up again.
template<typename C>
struct CachedDenotation : DenotationView<C>
{
    using Words = std::conditional_t<std::is_same_v<C, ConceptTag>, zub::ConstBitsetSpan, std::conditional_t<std::is_same_v<C, RoleTag>, ConstRoleRows, std::monostate>>;

    CachedDenotation(const DenotationView<C>& view) : DenotationView<C>(view), words(read_words(view)) {}

    [[no_unique_address]] Words words;

private:
    static Words read_words(const DenotationView<C>& view)
    {
        if constexpr (std::is_same_v<C, ConceptTag>)
        {
            return semantics::concept_bits(view);
        }
        else if constexpr (std::is_same_v<C, RoleTag>)
        {
            return semantics::role_rows(view);
        }
        else
        {
            return {};
        }
    }
};

inline zub::ConstBitsetSpan concept_bits(const CachedDenotation<ConceptTag>& denotation) noexcept { return denotation.words; }
inline ConstRoleRows role_rows(const CachedDenotation<RoleTag>& denotation) noexcept { return denotation.words; }

/// The denotations of category C remembered for constructors, by the
/// identity of their constructor repository and their index: plain numbers,
/// so a look-up hashes and compares them without reading the repository.
/// Copying copies the entries; moving takes them over and leaves the source
/// empty.
template<typename C>
class CategoryCache
{
public:
    CategoryCache() = default;
    CategoryCache(const CategoryCache&) = default;
    CategoryCache& operator=(const CategoryCache&) = default;
    CategoryCache(CategoryCache&& other) noexcept : m_entries(std::move(other.m_entries)) { other.m_entries.clear(); }
    CategoryCache& operator=(CategoryCache&& other) noexcept
    {
        if (this != &other)
        {
            m_entries = std::move(other.m_entries);
            other.m_entries.clear();
        }
        return *this;
    }

    /// The entry of constructor `index` of the repository of identity
    /// `identity`, or null. The pointer holds until the next `remember`.
    [[gnu::always_inline]] const CachedDenotation<C>* find(std::uint64_t identity, std::uint32_t index) const noexcept
    {
        const auto found = m_entries.find(Key { identity, index });
        return found == m_entries.end() ? nullptr : &found->second;
    }

    /// The entry of the constructor, `denotation` made its entry first if it
    /// has none. A throw (no memory) changes no entry.
    [[gnu::always_inline]] const CachedDenotation<C>& remember(std::uint64_t identity, std::uint32_t index, const DenotationView<C>& denotation)
    {
        return m_entries.try_emplace(Key { identity, index }, denotation).first->second;
    }

    /// Drops every entry, keeping the table.
    void clear() noexcept { m_entries.clear(); }

    /// Drops the entries of the repository of identity `identity`.
    void forget(std::uint64_t identity) noexcept
    {
        boost::unordered::erase_if(m_entries, [identity](const auto& entry) { return entry.first.identity == identity; });
    }

private:
    struct Key
    {
        std::uint64_t identity;
        std::uint32_t index;

        friend bool operator==(const Key&, const Key&) = default;
    };

    /// Both halves of the 128-bit product of the packed key with an odd
    /// constant, folded: every bit of the key reaches the high bits (the
    /// table's position) and the low byte (its tag), so the table needs no
    /// mixing step of its own.
    struct KeyHash
    {
        using is_avalanching = std::true_type;

        std::size_t operator()(const Key& key) const noexcept
        {
            __extension__ typedef unsigned __int128 Wide; // a GCC and Clang type, not ISO C++
            const Wide product = static_cast<Wide>((key.identity << 32) ^ key.index) * 0x9E3779B97F4A7C15ULL;
            return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
        }
    };

    boost::unordered_flat_map<Key, CachedDenotation<C>, KeyHash> m_entries;
};

/// The denotations that constructors of family F evaluated to on one fixed
/// state: per category the remembered denotation of each constructor view
/// (`CategoryCache`), keyed as views compare, by (index, repository
/// identity); the state is not part of them, so the caches must be cleared
/// (or a new object used) when the state changes. A constructor repository's
/// `clear` hands its indices out again: the caches remember each repository's
/// clear count and drop its entries when the count has moved
/// (`forget_cleared`). Entries own nothing: the constructor and denotation
/// repositories must outlive them. Copying copies the entries; moving takes
/// them over and leaves the source empty.
template<typename F>
class DenotationCaches
{
public:
    template<typename C>
    CategoryCache<C>& get_cache() noexcept
    {
        return by_category<C>(m_booleans, m_numericals, m_concepts, m_roles);
    }
    template<typename C>
    const CategoryCache<C>& get_cache() const noexcept
    {
        return by_category<C>(m_booleans, m_numericals, m_concepts, m_roles);
    }

    /// Drops every entry (concepts, roles, booleans, numericals), keeping the
    /// pages, and forgets the object count and the clear counts.
    void clear() noexcept
    {
        m_concepts.clear();
        m_roles.clear();
        m_booleans.clear();
        m_numericals.clear();
        m_object_count.reset();
        m_clear_counts.clear();
    }

    /// Drops the entries of the constructors of `repository` when it was
    /// cleared since the caches last saw it, since its indices now name other
    /// records, and remembers its clear count. Every cached evaluation calls
    /// it before it looks anything up. A throw (no memory for a first
    /// repository) changes nothing.
    void forget_cleared(const BasicConstructorRepository<F>& repository)
    {
        const auto clear_count = repository.get_clear_count();
        const auto [seen, first] = m_clear_counts.try_emplace(repository.get_index(), clear_count);
        if (first || seen->second == clear_count)
        {
            return;
        }
        seen->second = clear_count;
        const auto identity = repository.get_index();
        m_concepts.forget(identity);
        m_roles.forget(identity);
        m_booleans.forget(identity);
        m_numericals.forget(identity);
    }

    /// Remembers the object count of the first state the caches serve (after
    /// construction or `clear`). Entries of one size must never reach kinds
    /// that loop over another, so a later call with another count throws
    /// std::invalid_argument "The denotation caches were filled on states of
    /// <m> objects, not <n>: call clear() on them before evaluating on a
    /// state of another object count." and changes nothing.
    void claim_object_count(std::uint32_t object_count)
    {
        if (!m_object_count)
        {
            m_object_count = object_count;
        }
        else if (*m_object_count != object_count)
        {
            throw_caches_object_count(*m_object_count, object_count);
        }
    }

private:
    CategoryCache<ConceptTag> m_concepts;
    CategoryCache<RoleTag> m_roles;
    CategoryCache<BooleanTag> m_booleans;
    CategoryCache<NumericalTag> m_numericals;
    std::optional<std::uint32_t> m_object_count;
    /// Identity index of each constructor repository served -> its clear
    /// count when last seen.
    boost::unordered_flat_map<std::uint64_t, std::uint64_t> m_clear_counts;
};

}
