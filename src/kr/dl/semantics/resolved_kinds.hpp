#pragma once

#include "kr/dl/category_tags.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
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
/// few constructor repositories it served, per repository and category by
/// record index, so that a constructor evaluated again (on another state, or
/// as a child of another root) is dispatched on its stored kind instead of
/// its looked-up category record and kind record. Stored records never change
/// or move while their repository lives and is not cleared, so an entry holds
/// as long as its repository is told apart from every other: by address,
/// family, identity and clear count (a repository after a `clear` counts as
/// another). The last `served_count` repositories keep their entries; serving
/// another drops the entries of the one served longest ago, keeping the room.
/// A repository made at the address of a destroyed one with the same
/// identity and clear count (possible only for repositories given their
/// identity by hand, never for a factory's) must not be served through the
/// same memo.
class ResolvedKinds
{
public:
    static constexpr std::size_t served_count = 4;

    /// The entries of category C for `repository` (empty for a repository
    /// not among those served last), which becomes the one served last.
    template<typename C, typename Repository>
    [[gnu::always_inline]] std::vector<ResolvedKind>& of(const Repository& repository) noexcept
    {
        const auto& last = m_served[0];
        if (&repository != last.repository || repository.get_clear_count() != last.clear_count || repository.get_index() != last.identity
            || &family_marker<Repository> != last.family)
        {
            serve(Key { &repository, &family_marker<Repository>, repository.get_index(), repository.get_clear_count() });
        }
        return m_served[0].entries[category_position<C>()];
    }

private:
    struct Key
    {
        const void* repository = nullptr;
        const void* family = nullptr;
        std::uint64_t identity = 0;
        std::uint64_t clear_count = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };

    struct Served : Key
    {
        std::array<std::vector<ResolvedKind>, 4> entries;
    };

    template<typename Repository>
    static constexpr char family_marker = 0;

    template<typename C>
    static constexpr std::size_t category_position() noexcept
    {
        static_assert(std::is_same_v<C, ConceptTag> || std::is_same_v<C, RoleTag> || std::is_same_v<C, BooleanTag> || std::is_same_v<C, NumericalTag>);
        return std::is_same_v<C, ConceptTag> ? 0 : std::is_same_v<C, RoleTag> ? 1 : std::is_same_v<C, BooleanTag> ? 2 : 3;
    }

    /// Moves the repository of `key` to the front, its entries with it; one
    /// not among the served takes the room of the one served longest ago,
    /// emptied.
    void serve(const Key& key) noexcept;

    /// The repositories served, the last one first.
    std::array<Served, served_count> m_served;
};

}
