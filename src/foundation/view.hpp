#pragma once

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"

#include <cstdint>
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

template<typename T, typename R>
struct View<Index<T>, R>
{
    const R* repository = nullptr;
    Index<T> index;

    constexpr View() noexcept = default;
    constexpr View(const R& repository_, Index<T> index_) noexcept : repository(&repository_), index(index_) {}

    Index<T> get_index() const noexcept { return index; }
    const R& get_repository() const noexcept { return *repository; }

    /// The viewed record, by the repository's look-up of the index.
    decltype(auto) get_data() const { return (*repository)[index]; }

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

    auto identifying_members() const { return std::make_tuple(index, repository_identity(*repository)); }

    friend bool operator==(const View& lhs, const View& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const View& lhs, const View& rhs) { return lhs.identifying_members() < rhs.identifying_members(); }
    friend bool operator<=(const View& lhs, const View& rhs) { return !(rhs < lhs); }
    friend bool operator>(const View& lhs, const View& rhs) { return rhs < lhs; }
    friend bool operator>=(const View& lhs, const View& rhs) { return !(lhs < rhs); }
};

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
