#pragma once

#include "kr/dl/category_tags.hpp"

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl::semantics
{

/// The kind of one category record as evaluation found it: the kind record
/// (stored records never move) and the alternative number of its kind;
/// `alternative` 0 when the record was not resolved yet (the alternative
/// number plus one otherwise).
struct ResolvedKind
{
    const void* record = nullptr;
    std::uint8_t alternative = 0;
};

/// The kinds of the category records that evaluation resolved in the last
/// constructor repository it served, per category by record index, so that a
/// constructor evaluated again (on another state, or as a child of another
/// root) is dispatched on two stored numbers instead of its looked-up
/// category record and its kind record. Stored records never change while their repository lives
/// and is not cleared, so an entry holds until the served repository changes:
/// another family, address or identity, or the same repository after a
/// `clear` (its clear count moved) drops every entry, keeping the room. A
/// repository made at the address of a destroyed one with the same identity
/// and clear count (possible only for repositories given their identity by
/// hand, never for a factory's) must not be served through the same memo.
class ResolvedKinds
{
public:
    /// The entries of category C for `repository`, empty when it is not the
    /// repository served last (which it becomes).
    template<typename C, typename Repository>
    [[gnu::always_inline]] std::vector<ResolvedKind>& of(const Repository& repository) noexcept
    {
        if (&repository != m_repository || repository.get_clear_count() != m_clear_count || repository.get_index() != m_identity
            || &family_marker<Repository> != m_family)
        {
            serve(&repository, &family_marker<Repository>, repository.get_index(), repository.get_clear_count());
        }
        return by_category<C>();
    }

private:
    template<typename Repository>
    static constexpr char family_marker = 0;

    template<typename C>
    std::vector<ResolvedKind>& by_category() noexcept
    {
        if constexpr (std::is_same_v<C, ConceptTag>)
        {
            return m_entries[0];
        }
        else if constexpr (std::is_same_v<C, RoleTag>)
        {
            return m_entries[1];
        }
        else if constexpr (std::is_same_v<C, BooleanTag>)
        {
            return m_entries[2];
        }
        else
        {
            static_assert(std::is_same_v<C, NumericalTag>);
            return m_entries[3];
        }
    }

    [[gnu::noinline]] void serve(const void* repository, const void* family, std::uint64_t identity, std::uint64_t clear_count) noexcept
    {
        for (auto& entries : m_entries)
        {
            entries.clear();
        }
        m_repository = repository;
        m_family = family;
        m_identity = identity;
        m_clear_count = clear_count;
    }

    std::array<std::vector<ResolvedKind>, 4> m_entries;
    const void* m_repository = nullptr;
    const void* m_family = nullptr;
    std::uint64_t m_identity = 0;
    std::uint64_t m_clear_count = 0;
};

}
