#pragma once

#include "foundation/errors.hpp"
#include "foundation/indexed_hash_set.hpp"
#include "foundation/layer_links.hpp"
#include "foundation/repository_identity.hpp"
#include "foundation/type_list.hpp"
#include "foundation/view.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/ps/base/sketch.hpp"
#include "kr/ps/conditions.hpp"
#include "kr/ps/ext/memory_state.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/module_symbol.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "kr/ps/ext/rules.hpp"
#include "kr/ps/features.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/record_checks.hpp"
#include "kr/ps/repository_fwd.hpp"
#include "kr/ps/rule.hpp"
#include "kr/repository_holders.hpp"
#include "kr/repository_readers.hpp"
#include "kr/uns/classifier.hpp"

#include <boost/preprocessor/repetition/repeat.hpp>
#include <boost/preprocessor/repetition/repeat_from_to.hpp>
#include <boost/preprocessor/tuple/elem.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace talvo::kr::ps
{

namespace detail
{
/// One interning table per type of the list, declared in list order, so that
/// they are built first to last and destroyed last to first. A table over a
/// parent continues the parent table of its type.
template<typename L>
struct Tables;

template<>
struct Tables<zub::TypeList<>>
{
    explicit Tables(const Tables*) noexcept {}
    void clear() noexcept {}
};

template<typename T, typename... Ts>
struct Tables<zub::TypeList<T, Ts...>>
{
    explicit Tables(const Tables* parent) : head(parent ? &parent->head : nullptr), tail(parent ? &parent->tail : nullptr) {}

    template<typename U>
    auto& get() noexcept
    {
        if constexpr (std::is_same_v<U, T>)
            return head;
        else
            return tail.template get<U>();
    }
    template<typename U>
    const auto& get() const noexcept
    {
        if constexpr (std::is_same_v<U, T>)
            return head;
        else
            return tail.template get<U>();
    }

    /// In list order.
    void clear() noexcept
    {
        head.clear();
        tail.clear();
    }

    zub::IndexedHashSet<T> head;
    Tables<zub::TypeList<Ts...>> tail;
};

/// Whether the record holds a variant without alternative (its own, or one
/// in a list, as a call rule's arguments): such a record cannot be stored.
template<typename D>
bool holds_empty_variant(const D& data) noexcept
{
    if constexpr (requires { data.variant.has_value(); })
        return !data.variant.has_value();
    else if constexpr (requires { data.holds_empty_variant(); })
        return data.holds_empty_variant();
    else
        return false;
}
}

/// The policy repository of family F: one interning table per type of
/// `TableTypesOf<F>` (in the order of L, the family's full list of policy
/// types), layered over an optional parent, and the constructor repository C
/// that its features' constructors live in. Its identity index is what views
/// of its records compare and hash by. Owned by shared pointers and never
/// copied or moved; a parent must outlive the repositories over it.
/// Destruction releases the constructor repository first, then the tables
/// from the last to the first. While a search or termination test reads it
/// without the interpreter lock (its readers count them), `get_or_create`
/// and `clear` refuse to run. While it holds records it holds its
/// constructor repository (`RepositoryHolders`), which then refuses to be
/// cleared.
template<typename F, typename L, typename C>
class BasicRepository : public zub::RepositoryIdentity<std::uint64_t>, public zub::LayerLinks<BasicRepository<F, L, C>>
{
public:
    using Family = F;
    using TableTypes = typename TableTypesOf<F>::type;

    BasicRepository(C dl_repository, std::uint64_t index, const BasicRepository* parent = nullptr) :
        RepositoryIdentity(index),
        zub::LayerLinks<BasicRepository>(parent),
        m_tables(parent ? &parent->m_tables : nullptr),
        m_dl_repository(std::move(dl_repository))
    {
    }

    const C& get_dl_repository() const noexcept { return m_dl_repository; }

    /// The running readers: searches and termination tests mark the
    /// repository through them, writers ask them first.
    const RepositoryReaders& get_readers() const noexcept { return m_readers; }

    template<typename T>
    static constexpr bool stores = zub::type_list_position_v<T, TableTypes> < TableTypes::size;

    template<typename T>
        requires stores<T>
    const zub::IndexedHashSet<T>& get_table() const noexcept
    {
        return m_tables.template get<T>();
    }

    /// The stored record of `index` in the table of T; throws `std::out_of_range`
    /// "Symbol index not found in local repository." for an index outside the
    /// table's own range.
    template<typename T>
        requires stores<T>
    const zub::Data<T>& operator[](zub::Index<T> index) const
    {
        return get_table<T>()[index];
    }

    /// The index of the stored record equal to `data`, or of a new copy of it
    /// (second: true), which is also written into `data.index`. Index lists
    /// that the record keeps as sets are put in canonical order in `data`
    /// first. A record holding an empty variant is refused with
    /// `std::runtime_error` "variant::apply: no value". On any failure nothing
    /// is stored and `data.index` holds the index the record would have
    /// received; callers must not use it. A record that `check_record`
    /// refuses (kr/ps/record_checks.hpp) throws its error next, before the
    /// table is searched, with `data` canonical and its index unchanged.
    /// While a reader runs, throws `RepositoryReaders::require_none`'s error
    /// first, with `data` unchanged.
    template<typename T>
        requires stores<T>
    std::pair<zub::Index<T>, bool> get_or_create(zub::Data<T>& data)
    {
        m_readers.require_none();
        if constexpr (requires { data.canonicalize(); })
        {
            data.canonicalize();
        }
        auto& table = m_tables.template get<T>();
        if (detail::holds_empty_variant(data))
        {
            data.index = zub::Index<T>(static_cast<std::uint32_t>(table.base() + table.size()));
            zub::throw_variant_empty();
        }
        if constexpr (requires { check_record(std::as_const(*this), std::as_const(data)); })
        {
            check_record(std::as_const(*this), std::as_const(data));
        }
        const auto result = table.insert(data);
        if constexpr (requires { m_dl_repository->get_holders(); })
        {
            if (result.second && !m_constructor_hold && m_dl_repository)
            {
                m_constructor_hold.emplace(m_dl_repository->get_holders());
            }
        }
        return result;
    }

    /// How many times `clear` ran (factories clear each repository they make
    /// once): what was derived from the records before is stale once it
    /// changes.
    std::uint64_t get_clear_count() const noexcept { return m_clear_count; }

    /// Empties every table in table order, keeping its storage, and recomputes
    /// its base from the parent's table; indices are handed out from there
    /// again, and the clear count goes up. The identity and the constructor
    /// repository stay; the hold on the constructor repository goes. A view
    /// made before is stale: it refuses to read the record that later takes
    /// its index (`zub::View::require_current`). Throws, clearing nothing,
    /// while a reader runs (`RepositoryReaders::require_none`'s error) and
    /// once the clear count is exhausted (`zub::require_clear_count_left`).
    void clear()
    {
        m_readers.require_none();
        zub::require_clear_count_left(m_clear_count);
        m_tables.clear();
        m_constructor_hold.reset();
        ++m_clear_count;
    }

private:
    detail::Tables<TableTypes> m_tables;
    C m_dl_repository;
    /// Taken by the first record stored after construction or `clear`, and
    /// released before the constructor repository.
    std::optional<RepositoryHold> m_constructor_hold;
    std::uint64_t m_clear_count = 0;
    RepositoryReaders m_readers;
};

/// Makes policy repositories of one type, numbered 0, 1, 2, ... in creation
/// order, each factory on its own.
template<typename F, typename L, typename C>
class BasicRepositoryFactory
{
public:
    using Repository = BasicRepository<F, L, C>;

    /// A new, empty repository without parent over `dl_repository`.
    std::shared_ptr<Repository> create(C dl_repository)
    {
        const std::uint64_t index = m_next_index++;
        auto repository = std::make_shared<Repository>(std::move(dl_repository), index);
        repository->clear();
        return repository;
    }

private:
    std::uint64_t m_next_index = 0;
};

/// The factory of family F's policy repositories.
template<typename F>
using RepositoryFactory = BasicRepositoryFactory<F, typename PolicyTypesOf<F>::type, std::shared_ptr<kr::dl::BasicConstructorRepository<F>>>;

/// The view of a record of T stored in a policy repository R.
template<typename T, typename R>
using PolicyView = zub::View<zub::Index<T>, R>;

}

/// The table of position `position` of the policy repository of the family
/// in `declaration`, a pair (`extern` or nothing, family tag).
#define TALVO_KR_PS_POLICY_TABLE(z, position, declaration)                                                                                         \
    BOOST_PP_TUPLE_ELEM(2, 0, declaration)                                                                                                          \
    template class zub::IndexedHashSet<zub::type_list_at_t<position, ::talvo::kr::ps::TableTypesOf<BOOST_PP_TUPLE_ELEM(2, 1, declaration)>::type>>;

/// Explicit instantiation declaration of family `Family`'s policy repository
/// and of its `count` tables (`Extern`: `extern`), at global scope, so that no
/// unit compiles the tables' code but their own. The Ext family's is declared
/// here; its first 20 tables are the Base family's types, defined in
/// src/kr/ps/base/tables.cpp, and the repository with the others in
/// src/kr/ps/ext/tables.cpp.
#define TALVO_KR_PS_POLICY_TABLES(Extern, Family, count)                                                                                           \
    static_assert(::talvo::kr::ps::TableTypesOf<Family>::type::size == (count), "the table count given is not the number of tables of " #Family); \
    BOOST_PP_REPEAT(count, TALVO_KR_PS_POLICY_TABLE, (Extern, Family))                                                                             \
    Extern template class ::talvo::kr::ps::BasicRepository<Family,                                                                                 \
                                                           ::talvo::kr::ps::PolicyTypesOf<Family>::type,                                           \
                                                           std::shared_ptr<::talvo::kr::dl::BasicConstructorRepository<Family>>>;

/// Explicit instantiation of the tables of positions [first, last) of family
/// `Family`'s policy repository.
#define TALVO_KR_PS_POLICY_TABLE_RANGE(Family, first, last) BOOST_PP_REPEAT_FROM_TO(first, last, TALVO_KR_PS_POLICY_TABLE, (, Family))

TALVO_KR_PS_POLICY_TABLES(extern, ::talvo::kr::ExtFamilyTag, 54)
