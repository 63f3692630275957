#pragma once

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/indexed_hash_set.hpp"
#include "foundation/repository_identity.hpp"
#include "foundation/type_list.hpp"
#include "foundation/view.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/ext/kinds.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/dl/uns/kinds.hpp"
#include "kr/families.hpp"
#include "qel/formalism/repository.hpp"

#include <boost/preprocessor/repetition/repeat.hpp>
#include <boost/preprocessor/repetition/repeat_from_to.hpp>
#include <boost/preprocessor/tuple/elem.hpp>

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

namespace talvo::kr::dl
{

namespace detail
{
template<typename L>
struct TableTuple;
template<typename... Ts>
struct TableTuple<zub::TypeList<Ts...>>
{
    using type = std::tuple<zub::IndexedHashSet<Ts>...>;
};
}

/// The store of one family's constructors: one deduplicating table per record
/// type of `ConstructorTables<F>` (kinds, category handles, declarations), in
/// that order. A record is interned once; equal records share one index, and
/// stored records never move. Its identity index is what views of its
/// constructors compare and hash by. It keeps the planning formalism
/// repository, whose predicates and objects its constructors name, alive.
/// Owned by shared pointers and never copied or moved.
template<typename F>
class BasicConstructorRepository : public zub::RepositoryIdentity<std::uint64_t>
{
public:
    using Tables = ConstructorTables<F>;

    BasicConstructorRepository(std::shared_ptr<const qel::formalism::Repository> formalism_repository, std::uint64_t index);
    ~BasicConstructorRepository();

    const std::shared_ptr<const qel::formalism::Repository>& get_formalism_repository() const noexcept { return m_formalism_repository; }

    template<typename T>
    static constexpr bool stores = zub::type_list_position_v<T, Tables> < Tables::size;

    template<typename T>
        requires stores<T>
    const zub::IndexedHashSet<T>& get_table() const noexcept
    {
        return std::get<zub::IndexedHashSet<T>>(m_tables);
    }

    /// The stored record of `index` in the table of T; throws `std::out_of_range`
    /// "Symbol index not found in local repository." for an index the table
    /// does not hold.
    template<typename T>
        requires stores<T>
    const zub::Data<T>& operator[](zub::Index<T> index) const
    {
        return get_table<T>()[index];
    }

    /// The index of the stored record equal to `record`, or of a new copy of
    /// it (second: true), written into `record.index` as well. Child indices
    /// are taken as given: callers intern children first. A throw leaves the
    /// repository and `record` as they were.
    template<typename T>
        requires stores<T>
    std::pair<zub::Index<T>, bool> get_or_create(zub::Data<T>& record)
    {
        // The table writes the new index into `record` before it stores the
        // copy; a record that could not be stored gets its own index back.
        const zub::Index<T> previous = record.index;
        try
        {
            return std::get<zub::IndexedHashSet<T>>(m_tables).insert(record);
        }
        catch (...)
        {
            record.index = previous;
            throw;
        }
    }

    /// Empties every table in table order, keeping its storage; indices are
    /// handed out from each table's base again. The identity and the formalism
    /// repository stay. A view made before names whatever record later takes
    /// its index, or none.
    void clear() noexcept;

private:
    typename detail::TableTuple<Tables>::type m_tables;
    std::shared_ptr<const qel::formalism::Repository> m_formalism_repository;
};

// Defined apart from the class so that they are not inline: every family's
// repository and tables are instantiated once, in the family's
// constructor_tables.cpp (`TALVO_KR_DL_CONSTRUCTOR_TABLES`).

template<typename F>
BasicConstructorRepository<F>::BasicConstructorRepository(std::shared_ptr<const qel::formalism::Repository> formalism_repository, std::uint64_t index) :
    RepositoryIdentity(index),
    m_formalism_repository(std::move(formalism_repository))
{
}

template<typename F>
BasicConstructorRepository<F>::~BasicConstructorRepository() = default;

template<typename F>
void BasicConstructorRepository<F>::clear() noexcept
{
    std::apply([](auto&... tables) { (tables.clear(), ...); }, m_tables);
}

/// Makes the constructor repositories of family F.
template<typename F>
struct BasicConstructorRepositoryFactory
{
    std::uint64_t next_index = 0;

    /// Made by the kr library. A new, empty repository over
    /// `formalism_repository`, whose identity no other repository made in this
    /// process has.
    std::shared_ptr<BasicConstructorRepository<F>> create(std::shared_ptr<const qel::formalism::Repository> formalism_repository);
};

/// The handle of a record of T (a kind, a category handle, a declaration)
/// stored in a constructor repository of family F.
template<typename T, typename F>
using ConstructorView = zub::View<zub::Index<T>, BasicConstructorRepository<F>>;

/// The view of the record `index` names in `repository`.
template<typename T, typename F>
ConstructorView<T, F> view_of(const BasicConstructorRepository<F>& repository, zub::Index<T> index) noexcept
{
    return ConstructorView<T, F>(repository, index);
}

}

/// The table of position `position` of the constructor repository of the
/// family in `declaration`, a pair (`extern` or nothing, family tag).
#define TALVO_KR_DL_CONSTRUCTOR_TABLE(z, position, declaration)                                                                                    \
    BOOST_PP_TUPLE_ELEM(2, 0, declaration)                                                                                                          \
    template class zub::IndexedHashSet<zub::type_list_at_t<position, ::talvo::kr::dl::ConstructorTables<BOOST_PP_TUPLE_ELEM(2, 1, declaration)>>>;

/// Explicit instantiation declaration of family `Family`'s constructor
/// repository and of its `count` tables (`Extern`: `extern`), at global
/// scope, in the header that completes the family's records, so that no unit
/// compiles the tables' code but the family's own: constructor_tables.cpp
/// (the repository and the tables from position 40 on, `Extern` empty) and
/// concept_and_role_tables.cpp (those before). `count` is the number of the
/// family's record types.
#define TALVO_KR_DL_CONSTRUCTOR_TABLES(Extern, Family, count)                                                                                      \
    static_assert(::talvo::kr::dl::ConstructorTables<Family>::size == (count), "the table count given is not the number of record types of " #Family); \
    BOOST_PP_REPEAT(count, TALVO_KR_DL_CONSTRUCTOR_TABLE, (Extern, Family))                                                                        \
    Extern template class ::talvo::kr::dl::BasicConstructorRepository<Family>;

/// Explicit instantiation of the tables of positions [first, last) of family
/// `Family`'s constructor repository.
#define TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(Family, first, last) BOOST_PP_REPEAT_FROM_TO(first, last, TALVO_KR_DL_CONSTRUCTOR_TABLE, (, Family))

TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::BaseFamilyTag, 53)
TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::ExtFamilyTag, 65)
TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::UnsFamilyTag, 76)
