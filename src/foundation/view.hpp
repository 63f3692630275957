#pragma once

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/errors.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace zub
{

/// A handle bound to the repository R that stores it. `I` is `Index<T>` for
/// interned records and `Data<T>` for values stored inline in other records.
template<typename I, typename R>
struct View;

/// The identity number of a repository: what tells two repositories apart
/// without comparing addresses.
template<typename R>
std::uint64_t repository_identity(const R& repository)
{
    return repository.get_index();
}

/// The view of the planning symbol `symbol` that a record of `repository`
/// names, bound to the first layer of the repository's formalism repository,
/// from its own layer outwards, that holds it; `std::out_of_range` when none
/// does.
template<typename R, typename S>
auto formalism_view(const R& repository, Index<S> symbol)
{
    using Layer = std::remove_cvref_t<decltype(*repository.get_formalism_repository())>;
    const Layer* start = &*repository.get_formalism_repository();
    return View<Index<S>, Layer>(Layer::template find_layer<S>(start, symbol.value), symbol);
}

/// Whether views of records of T in repositories of type R tell the records
/// of one clear of R from those of the next: R counts its clears
/// (`get_clear_count()`), and a clear hands out again the indices of T's
/// records, or changes what they name. A repository that keeps some of its
/// tables across the count specialises this for them.
template<typename T, typename R>
inline constexpr bool tracks_clears_v = requires(const R& repository) {
    { repository.get_clear_count() } -> std::convertible_to<std::uint64_t>;
};

/// Nothing while a repository cleared `clear_count` times may be cleared
/// again; `throw_clear_count_exhausted` once another clear would bring the
/// count that views keep (modulo 2^32) round to a value it held before.
/// Repositories that views track ask it first in their `clear`.
inline void require_clear_count_left(std::uint64_t clear_count)
{
    if (clear_count >= std::numeric_limits<std::uint32_t>::max())
        throw_clear_count_exhausted();
}

/// Whether `repository` holds a record of T at `index` now; true for a
/// repository that does not say, whose records are never removed.
template<typename T, typename R>
bool holds_record(const R& repository, Index<T> index) noexcept
{
    if constexpr (requires { repository.template get_table<T>().holds(index); })
        return repository.template get_table<T>().holds(index);
    else
        return true;
}

/// The error of a stale view whose index a record made after the clear
/// holds: the repository's own where it names one (`throw_stale_view()`),
/// else `throw_view_of_cleared_repository`.
template<typename R>
[[noreturn]] void throw_stale_view_of()
{
    if constexpr (requires { R::throw_stale_view(); })
        R::throw_stale_view();
    else
        throw_view_of_cleared_repository();
}

template<typename T, typename R>
struct View<Index<T>, R>
{
    static constexpr bool tracks_clears = tracks_clears_v<T, R>;

    const R* repository = nullptr;
    Index<T> index;
    /// The repository's clear count, modulo 2^32, when the view was made (0
    /// where `tracks_clears` is false). Repositories refuse the clear that
    /// would bring their count round to a value it held before
    /// (`throw_clear_count_exhausted`), so a view of an older clear never
    /// passes for a current one.
    std::uint32_t clear_count = 0;

    constexpr View() noexcept = default;
    View(const R& repository_, Index<T> index_) noexcept : repository(&repository_), index(index_), clear_count(current_clear_count(repository_)) {}

    /// The viewed index, for reading the record it names; a stale view
    /// throws as `require_current` says.
    Index<T> get_index() const noexcept(!tracks_clears)
    {
        require_current();
        return index;
    }
    const R& get_repository() const noexcept { return *repository; }

    /// The viewed record, by the repository's look-up of the index; a stale
    /// view throws as `require_current` says.
    decltype(auto) get_data() const
    {
        require_current();
        return (*repository)[index];
    }

    /// Whether the repository was cleared after the view was made: its index
    /// names no record of the view's time any more. Never for a repository
    /// that cannot be cleared.
    bool is_stale() const noexcept
    {
        if constexpr (tracks_clears)
            return repository != nullptr && clear_count != current_clear_count(*repository);
        else
            return false;
    }

    /// Nothing for a view that is not stale. A stale view throws
    /// `std::out_of_range`: the repository's stale-view error when a record
    /// made after the clear holds its index, else "Symbol index not found in
    /// local repository.".
    void require_current() const
    {
        if (is_stale()) [[unlikely]]
            refuse_stale();
    }

    /// Throws `std::out_of_range` "<holder> was made before its repository
    /// was last cleared." when the view is stale: for a view that an object
    /// keeps and uses on its own (the classifier of search options, the
    /// sketch of a successor expander), `holder` naming it.
    void require_current_held(std::string_view holder) const
    {
        if (is_stale()) [[unlikely]]
            throw_held_view_of_cleared_repository(holder);
    }

    /// Throws the repository's stale-view error when the view is stale and a
    /// record made after the clear holds its index, so that it would read
    /// that record; nothing otherwise. What needs no record (the comparisons,
    /// the hash, a text without fields) asks this before it answers.
    void refuse_reassigned_index() const
    {
        if (is_stale() && holds_record(*repository, index)) [[unlikely]]
            throw_stale_view_of<R>();
    }

    /// The predicate that the viewed record names, bound to the first layer of
    /// the repository's formalism repository, from its own layer outwards, that
    /// holds it; `std::out_of_range` when none does.
    auto get_predicate() const
        requires requires(const R& owner) { owner[index].predicate; owner.get_formalism_repository(); }
    {
        return formalism_view(*repository, get_data().predicate);
    }

    /// The object that the viewed record names, bound as `get_predicate` binds.
    auto get_object() const
        requires requires(const R& owner) { owner[index].object; owner.get_formalism_repository(); }
    {
        return formalism_view(*repository, get_data().object);
    }

    /// The index and the repository's identity, read as they are: what the
    /// view compares and hashes by, stale or not.
    auto identifying_members() const { return std::make_tuple(index, repository_identity(*repository)); }

    friend bool operator==(const View& lhs, const View& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const View& lhs, const View& rhs) { return lhs.identifying_members() < rhs.identifying_members(); }
    friend bool operator<=(const View& lhs, const View& rhs) { return !(rhs < lhs); }
    friend bool operator>(const View& lhs, const View& rhs) { return rhs < lhs; }
    friend bool operator>=(const View& lhs, const View& rhs) { return !(lhs < rhs); }

private:
    static std::uint32_t current_clear_count(const R& owner) noexcept
    {
        if constexpr (tracks_clears)
            return static_cast<std::uint32_t>(owner.get_clear_count());
        else
            return 0;
    }

    [[noreturn]] [[gnu::cold]] void refuse_stale() const
    {
        if (!holds_record(*repository, index))
            throw_symbol_not_in_local_repository();
        throw_stale_view_of<R>();
    }
};

/// A view whose repository can be cleared under it (`tracks_clears`).
template<typename V>
concept ClearTrackingView = requires { requires V::tracks_clears; };

namespace detail
{
template<typename T>
inline constexpr bool is_index_view_v = false;
template<typename T, typename R>
inline constexpr bool is_index_view_v<View<Index<T>, R>> = true;

template<typename T>
inline constexpr bool is_optional_v = false;
template<typename T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

/// An identifying member as it is, or what it refers to.
template<typename M>
const auto& unwrapped(const M& member) noexcept
{
    if constexpr (std::is_same_v<std::unwrap_reference_t<M>, M>)
        return member;
    else
        return member.get();
}
}

/// Whether a value of T holds a view of a repository that can be cleared: it
/// is one, an optional of one, or a record one of whose identifying members
/// holds one.
template<typename T>
consteval bool holds_clear_tracking_views()
{
    using U = std::unwrap_reference_t<std::remove_cvref_t<T>>;
    if constexpr (ClearTrackingView<U>)
        return true;
    else if constexpr (detail::is_index_view_v<U>)
        return false;
    else if constexpr (detail::is_optional_v<U>)
        return holds_clear_tracking_views<typename U::value_type>();
    else if constexpr (HasIdentifyingMembers<U>)
        return []<typename... Members>(std::type_identity<std::tuple<Members...>>) { return (holds_clear_tracking_views<Members>() || ...); }(
            std::type_identity<std::remove_cvref_t<decltype(std::declval<const U&>().identifying_members())>> {});
    else
        return false;
}

/// `refuse_reassigned_index()` of every view of a repository that can be
/// cleared that `value` holds, as `holds_clear_tracking_views` finds them;
/// nothing for a value that holds none. So a record that keeps views (a
/// proof graph's label, an execution state) refuses as its views do.
template<typename T>
void refuse_reassigned_views(const T& value)
{
    if constexpr (!holds_clear_tracking_views<T>())
        return;
    else if constexpr (ClearTrackingView<T>)
        value.refuse_reassigned_index();
    else if constexpr (detail::is_optional_v<T>)
    {
        if (value)
            refuse_reassigned_views(*value);
    }
    else
        std::apply([](const auto&... members) { (refuse_reassigned_views(detail::unwrapped(members)), ...); }, value.identifying_members());
}

template<typename T, typename R>
struct View<Data<T>, R>
{
    const R* repository = nullptr;
    Data<T> data;

    View() = default;
    View(const R& repository_, const Data<T>& data_) : repository(&repository_), data(data_) {}

    const Data<T>& get_data() const noexcept { return data; }
    const R& get_repository() const noexcept { return *repository; }

    auto identifying_members() const { return std::make_tuple(std::cref(data), repository_identity(*repository)); }

    friend bool operator==(const View& lhs, const View& rhs)
    {
        return lhs.data == rhs.data && repository_identity(*lhs.repository) == repository_identity(*rhs.repository);
    }
};

}
