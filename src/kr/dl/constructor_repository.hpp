#pragma once

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/indexed_hash_set.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "foundation/repository_identity.hpp"
#include "foundation/type_list.hpp"
#include "foundation/view.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/dl/errors.hpp"
#include "kr/dl/ext/kinds.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/dl/uns/kinds.hpp"
#include "kr/families.hpp"
#include "kr/repository_holders.hpp"
#include "kr/repository_readers.hpp"
#include "qel/formalism/repository.hpp"

#include <boost/preprocessor/repetition/repeat.hpp>
#include <boost/preprocessor/repetition/repeat_from_to.hpp>
#include <boost/preprocessor/tuple/elem.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::kr::dl
{

namespace detail
{
template<typename>
using HeightList = std::vector<std::uint16_t>;

template<typename L>
struct TableTuple;
template<typename... Ts>
struct TableTuple<zub::TypeList<Ts...>>
{
    using type = std::tuple<zub::IndexedHashSet<Ts>...>;
    /// One height list per table, used by the tables whose records keep theirs.
    using heights = std::tuple<HeightList<Ts>...>;
};

template<typename T>
struct IsVariant : std::false_type
{
};
template<typename... Ts>
struct IsVariant<zub::Variant<Ts...>> : std::true_type
{
};
}

/// The store of one family's constructors: one deduplicating table per record
/// type of `ConstructorTables<F>` (kinds, category handles, declarations), in
/// that order. A record is interned once; equal records share one index, and
/// stored records never move. Its identity index is what views of its
/// constructors compare and hash by. It keeps the planning formalism
/// repository, whose predicates and objects its constructors name, alive.
/// Owned by shared pointers and never copied or moved. A search or
/// termination test that reads it without the interpreter lock (its readers
/// count them) keeps it from being cleared; interning stays open meanwhile,
/// as stored records never move and a look-up reads only what was stored
/// before it. So does a policy repository over it that holds records (its
/// holders count them).
///
/// The height of a record is the number of kind records on the longest path
/// from it down its children (a kind counts one, the records that name kinds,
/// such as category handles, grammar rules and grammars, count none). No
/// stored record is higher than `depth_cap`, so that the walks along
/// constructor trees stay within the stack.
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
    /// are taken as given: callers intern children first; a child that the
    /// repository does not hold (MAX among them) counts as height 0. A record
    /// higher than `depth_cap` throws `ParseError` "Nesting deeper than 512
    /// levels.". A throw leaves the repository and `record` as they were.
    template<typename T>
        requires stores<T>
    std::pair<zub::Index<T>, bool> get_or_create(zub::Data<T>& record)
    {
        return intern_record(record);
    }

    /// The height of the stored record `index` of T; 0 for an index the
    /// table does not hold.
    template<typename T>
        requires stores<T>
    std::uint32_t get_height(zub::Index<T> index) const noexcept
    {
        if constexpr (!has_height<T>())
        {
            return 0;
        }
        else if constexpr (!keeps_height<T>())
        {
            return 1;  // a kind whose children (if any) have no height
        }
        else
        {
            const auto& table = get_table<T>();
            return table.holds(index) ? std::get<zub::type_list_position_v<T, Tables>>(m_heights)[index.value - table.base()] : 0;
        }
    }

    /// How many times `clear` ran: what was derived from the records before
    /// (denotation caches, views) is stale once it changes.
    std::uint64_t get_clear_count() const noexcept { return m_clear_count; }

    /// The running readers: searches and termination tests mark the
    /// repository through them, `clear` asks them first.
    const RepositoryReaders& get_readers() const noexcept { return m_readers; }

    /// The policy repositories over this one that hold records: each takes a
    /// hold through them while it does, `clear` asks them first.
    const RepositoryHolders& get_holders() const noexcept { return m_holders; }

    /// Empties every table in table order, keeping its storage; indices are
    /// handed out from each table's base again, and the clear count goes up.
    /// The identity and the formalism repository stay. A view made before is
    /// stale: it refuses to read the record that later takes its index
    /// (`zub::View::require_current`). Throws, clearing nothing, while a
    /// reader runs (`RepositoryReaders::require_none`'s error), while a
    /// policy repository over it holds records
    /// (`RepositoryHolders::require_none`'s error) and once the clear count
    /// is exhausted (`zub::require_clear_count_left`).
    void clear();

private:
    /// `get_or_create`, not inline: compiled once per record type, in the
    /// family's constructor_inserts.cpp (`TALVO_KR_DL_CONSTRUCTOR_INSERTS`).
    template<typename T>
    std::pair<zub::Index<T>, bool> intern_record(zub::Data<T>& record);

    /// Whether records of T can have a height above 0: kinds, and records
    /// with a field that names such records.
    template<typename T>
    static consteval bool has_height()
    {
        if constexpr (ConstructorKind<T>)
        {
            return true;
        }
        else
        {
            return keeps_height<T>();
        }
    }

    /// Whether records of T keep their height in the repository: those with
    /// a field that names records that can have one. Kinds without such
    /// fields have height 1, other records height 0.
    template<typename T>
    static consteval bool keeps_height()
    {
        using Fields = decltype(std::declval<const zub::Data<T>&>().identifying_members());
        return []<typename... Ts>(std::type_identity<std::tuple<Ts...>>) { return (field_has_height<std::remove_cvref_t<Ts>>() || ...); }(
            std::type_identity<Fields> {});
    }

    /// Whether a field of type Field names records that can have a height:
    /// an index into a table of this repository, a variant of them, a list
    /// of them.
    template<typename Field>
    static consteval bool field_has_height()
    {
        if constexpr (detail::IsVariant<Field>::value)
        {
            return []<typename... Ts>(std::type_identity<zub::Variant<Ts...>>) { return (field_has_height<Ts>() || ...); }(std::type_identity<Field> {});
        }
        else if constexpr (requires { typename Field::value_type; requires std::is_same_v<Field, zub::Vector<typename Field::value_type>>; })
        {
            return field_has_height<typename Field::value_type>();
        }
        else if constexpr (requires { requires std::is_same_v<Field, zub::Index<typename Field::Tag>>; })
        {
            return field_index_has_height(static_cast<Field*>(nullptr));
        }
        else
        {
            return false;
        }
    }

    template<typename U>
    static consteval bool field_index_has_height(zub::Index<U>*)
    {
        if constexpr (stores<U>)
        {
            return has_height<U>();
        }
        else
        {
            return false;
        }
    }

    template<typename T>
    std::vector<std::uint16_t>& heights_of() noexcept
    {
        return std::get<zub::type_list_position_v<T, Tables>>(m_heights);
    }

    /// The height of a field's records: the highest of those it names.
    template<typename Field>
    std::uint32_t field_height(const Field& field) const noexcept
    {
        if constexpr (!field_has_height<Field>())
        {
            return 0;
        }
        else if constexpr (detail::IsVariant<Field>::value)
        {
            return field.has_value() ? field.apply([this](const auto& alternative) { return field_height(alternative); }) : 0;
        }
        else if constexpr (requires { field.begin(); })
        {
            std::uint32_t highest = 0;
            for (const auto& element : field)
            {
                highest = std::max(highest, field_height(element));
            }
            return highest;
        }
        else
        {
            return get_height(field);
        }
    }

    /// The height a record of T has once stored.
    template<typename T>
    std::uint32_t height_of(const zub::Data<T>& record) const noexcept
    {
        std::uint32_t children = 0;
        std::apply([&](const auto&... fields) { ((children = std::max(children, field_height(fields))), ...); }, record.identifying_members());
        return children + (ConstructorKind<T> ? 1 : 0);
    }

    typename detail::TableTuple<Tables>::type m_tables;
    /// Per table, the heights of its records by position, for the tables
    /// whose records keep theirs; the other lists stay empty.
    typename detail::TableTuple<Tables>::heights m_heights;
    std::uint64_t m_clear_count = 0;
    std::shared_ptr<const qel::formalism::Repository> m_formalism_repository;
    RepositoryReaders m_readers;
    RepositoryHolders m_holders;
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
void BasicConstructorRepository<F>::clear()
{
    m_readers.require_none();
    m_holders.require_none();
    zub::require_clear_count_left(m_clear_count);
    std::apply([](auto&... tables) { (tables.clear(), ...); }, m_tables);
    std::apply([](auto&... heights) { (heights.clear(), ...); }, m_heights);
    ++m_clear_count;
}

// Instantiated per record type in the family's constructor_inserts.cpp.
template<typename F>
template<typename T>
std::pair<zub::Index<T>, bool> BasicConstructorRepository<F>::intern_record(zub::Data<T>& record)
{
    auto& table = std::get<zub::IndexedHashSet<T>>(m_tables);
    // The table writes the new index into `record` before it stores the
    // copy; a record that could not be stored gets its own index back.
    const zub::Index<T> previous = record.index;
    if constexpr (!keeps_height<T>())
    {
        try
        {
            return table.insert(record);
        }
        catch (...)
        {
            record.index = previous;
            throw;
        }
    }
    else
    {
        const std::uint32_t height = height_of(record);
        if (height > depth_cap)
        {
            throw_too_deep();
        }
        // The height goes in first, at the position a new record takes.
        auto& heights = heights_of<T>();
        heights.push_back(static_cast<std::uint16_t>(height));
        try
        {
            const auto result = table.insert(record);
            if (!result.second)
            {
                heights.pop_back();
            }
            return result;
        }
        catch (...)
        {
            heights.pop_back();
            record.index = previous;
            throw;
        }
    }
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

/// The interning of the records of the table of position `position` of the
/// constructor repository of the family in `declaration`, a pair (`extern` or
/// nothing, family tag).
#define TALVO_KR_DL_CONSTRUCTOR_INSERT(z, position, declaration)                                                                                   \
    BOOST_PP_TUPLE_ELEM(2, 0, declaration)                                                                                                          \
    template std::pair<zub::Index<zub::type_list_at_t<position, ::talvo::kr::dl::ConstructorTables<BOOST_PP_TUPLE_ELEM(2, 1, declaration)>>>, bool> \
    talvo::kr::dl::BasicConstructorRepository<BOOST_PP_TUPLE_ELEM(2, 1, declaration)>::intern_record(                                              \
        zub::Data<zub::type_list_at_t<position, ::talvo::kr::dl::ConstructorTables<BOOST_PP_TUPLE_ELEM(2, 1, declaration)>>>&);

/// Explicit instantiation declaration of family `Family`'s constructor
/// repository, of its `count` tables and of their interning (`Extern`:
/// `extern`), at global scope, in the header that completes the family's
/// records, so that no unit compiles the tables' code but the family's own:
/// constructor_tables.cpp (the repository and the tables from position 40 on,
/// `Extern` empty), concept_and_role_tables.cpp (those before) and
/// constructor_inserts.cpp (the interning). `count` is the number of the
/// family's record types.
#define TALVO_KR_DL_CONSTRUCTOR_TABLES(Extern, Family, count)                                                                                      \
    static_assert(::talvo::kr::dl::ConstructorTables<Family>::size == (count), "the table count given is not the number of record types of " #Family); \
    BOOST_PP_REPEAT(count, TALVO_KR_DL_CONSTRUCTOR_TABLE, (Extern, Family))                                                                        \
    BOOST_PP_REPEAT(count, TALVO_KR_DL_CONSTRUCTOR_INSERT, (Extern, Family))                                                                       \
    Extern template class ::talvo::kr::dl::BasicConstructorRepository<Family>;

/// Explicit instantiation of the interning of every one of the `count` record
/// types of family `Family`'s constructor repository.
#define TALVO_KR_DL_CONSTRUCTOR_INSERTS(Family, count) BOOST_PP_REPEAT(count, TALVO_KR_DL_CONSTRUCTOR_INSERT, (, Family))

/// Explicit instantiation of the tables of positions [first, last) of family
/// `Family`'s constructor repository.
#define TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(Family, first, last) BOOST_PP_REPEAT_FROM_TO(first, last, TALVO_KR_DL_CONSTRUCTOR_TABLE, (, Family))

TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::BaseFamilyTag, 53)
TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::ExtFamilyTag, 65)
TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::UnsFamilyTag, 76)
