#pragma once

// The one declaration of a native type: a constant `NativeType` record that
// all the serialization layer does with the type comes from (columns, row
// writer, intern key, table, Python dispatch). Made once per type in its
// group's unit (types/), found through `declaration_of<T>`; a few
// non-template functions over it do the work, so a type costs a record.

#include "foundation/hash.hpp"
#include "foundation/view.hpp"
#include "serialization/dictionaries.hpp"

#include <boost/json/string.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zub::serialization
{

enum class NativeKind : std::uint8_t
{
    /// Can have a table; a value is interned there and written as a row.
    table,
    /// Has columns (for `Fields`) but can never have a table: its serialize
    /// entry always raises the unregistered-type error.
    no_table,
    /// Stored in one byte and written as its enumerator's name; reached only
    /// through projection values and enumerator columns.
    enumeration,
};

/// Writes one column of the value at `value` into `archive` under `name`. The
/// row writer calls it only when `archive.includes(name)`.
using ColumnWriter = void (*)(Dictionaries::Archive& archive, std::string_view name, void const* value);

struct Column
{
    std::string_view name;
    /// Null for the columns of a type without a table, which are names only.
    ColumnWriter write = nullptr;
};

/// How many times `repository` was cleared (its `get_clear_count()`), or 0
/// for a repository that cannot be cleared. A clear hands the repository's
/// indices out again, so a key tells a record made after it from the record
/// that had its index before by this count.
template<typename R>
std::uint64_t repository_clear_count(const R& repository) noexcept
{
    if constexpr (requires { repository.get_clear_count(); })
        return repository.get_clear_count();
    else
        return 0;
}

/// The intern key of a view into a repository: the repository's address,
/// identity number and clear count by value (the view's: the count when the
/// view was made, modulo 2^32), and the viewed value as at most two words (an
/// index; or an inline value's alternative and payload, normalised so that
/// equal values have equal words). Equal keys name the same value of the
/// same repository object between the same two clears; a key never reads
/// through the address, and the registry keeps the repository alive while it
/// holds the key, so the address is never reused meanwhile.
struct ViewKey
{
    void const* repository = nullptr;
    std::uint64_t identity = 0;
    std::uint64_t index = 0;
    std::uint64_t value = 0;
    std::uint64_t clear_count = 0;

    friend bool operator==(const ViewKey&, const ViewKey&) = default;
};

/// The hash of a view over the index and the repository identity, as
/// `zub::Hash` of the view gives it.
std::uint64_t hash_view_key(const ViewKey& key) noexcept;

/// A repository that a value refers into without owning it, with its clear
/// count when the reference is taken (0 for an address of no known type), or
/// for a view the count it was made with; null for an unused place.
struct RepositoryReference
{
    void const* address = nullptr;
    std::uint64_t clear_count = 0;

    RepositoryReference() noexcept = default;
    RepositoryReference(std::nullptr_t) noexcept {}
    template<typename R>
    RepositoryReference(R const* repository) noexcept : address(repository)
    {
        if constexpr (!std::is_void_v<R>)
        {
            if (repository != nullptr)
                clear_count = repository_clear_count(*repository);
        }
    }
    template<typename X, typename R>
    RepositoryReference(const View<Index<X>, R>& view) noexcept : address(view.repository), clear_count(view.clear_count)
    {
    }
};

/// The repositories that a value refers into without owning them.
using Repositories = std::array<RepositoryReference, 2>;

/// How a table interns its values: by the view key, or by the value's own
/// hash, equality and copy.
struct KeyType
{
    /// View keys: the key of a value; it may throw, and the value is then
    /// not interned.
    ViewKey (*view)(void const* value) = nullptr;

    std::uint64_t (*hash)(void const* value) = nullptr;
    bool (*equal)(void const* lhs, void const* rhs) = nullptr;
    /// A copy kept as the key; it may share ownership of what the value refers to.
    std::shared_ptr<void const> (*copy)(void const* value) = nullptr;
    /// The repositories the value refers into, whose owners the registry
    /// keeps while it holds the key; null when the copy owns what it refers
    /// to. Two values are one key only when they refer into the same
    /// repository objects, whatever the repositories' identity numbers, and
    /// were met with the same clear counts of them.
    Repositories (*repositories)(void const* value) = nullptr;
    /// View keys: the hash of a key; null for the hash of a view over an
    /// index (`hash_view_key`).
    std::uint64_t (*view_hash)(const ViewKey& key) noexcept = nullptr;
};

struct NativeType
{
    std::type_info const* type;
    NativeKind kind;
    /// The type's columns in schema order: its `Fields` and, for a table
    /// type, its default row.
    std::span<Column const> columns;
    /// Table types: the intern key.
    KeyType const* key = nullptr;
    /// Types without a table: the type whose unregistered-type error they raise.
    std::type_info const* error_type = nullptr;
    /// Enumerations: the name text of a stored byte; `std::invalid_argument`
    /// at or beyond the number of names.
    std::string_view (*name)(std::uint8_t value) = nullptr;
    /// Table types: the type's name as the compiler spells it, for messages
    /// when the run-time demangler refuses the type (it refuses types of 54
    /// or more template arguments, such as every planning formalism view).
    std::string_view spelled_name = {};
};

/// The declaration of T, specialised next to the type's group (types/) as a
/// `NativeType const*`; `nullptr_t` for a type that is no native type.
/// Whether a type is native is told by the variable's type, not by comparing
/// the address with null: instrumented builds (AddressSanitizer) do not
/// accept that comparison in a constant expression.
template<typename T>
inline constexpr std::nullptr_t declaration_of = nullptr;

template<typename T>
concept Native = std::is_same_v<std::remove_cv_t<decltype(declaration_of<T>)>, NativeType const*>;

template<Native T>
constexpr NativeType const& native_type_of() noexcept
{
    return *declaration_of<T>;
}

/// The column names of a native type in schema order, a new list each call.
std::vector<std::string> field_names(NativeType const& type);

template<Native T>
std::vector<std::string> field_names()
{
    return field_names(native_type_of<T>());
}

// ---- declaration helpers ----------------------------------------------------

namespace detail
{
template<typename T>
struct IsView : std::false_type
{
};
template<typename X, typename R>
struct IsView<View<Index<X>, R>> : std::true_type
{
};

/// The key of a view over an interned index of a repository of type R: every
/// `View<Index<X>, R>` holds the repository's address first, the 32-bit
/// index right after it and then its 32-bit clear count (`view_key` checks
/// this), so one reader serves all X.
template<typename R>
ViewKey view_key_over(void const* value)
{
    const R* repository = nullptr;
    std::uint32_t index = 0;
    std::uint32_t clear_count = 0;
    std::memcpy(&repository, value, sizeof repository);
    std::memcpy(&index, static_cast<std::byte const*>(value) + sizeof repository, sizeof index);
    std::memcpy(&clear_count, static_cast<std::byte const*>(value) + sizeof repository + sizeof index, sizeof clear_count);
    return { repository, repository_identity(*repository), index, 0, clear_count };
}

/// The key of a view of a repository that can be cleared: refused, with the
/// view's stale-view error, when a record made after the clear holds its
/// index (`zub::View::refuse_reassigned_index`); a stale view whose index
/// no record holds keeps its own key, and its row fails where a column
/// reads the record.
template<typename V>
ViewKey checked_view_key(void const* value)
{
    static_cast<V const*>(value)->refuse_reassigned_index();
    return view_key_over<std::remove_cvref_t<decltype(*std::declval<V const&>().repository)>>(value);
}

template<typename V>
struct ViewLayout;
template<typename X, typename R>
struct ViewLayout<View<Index<X>, R>>
{
    using V = View<Index<X>, R>;
    static_assert(std::is_standard_layout_v<V> && offsetof(V, repository) == 0 && offsetof(V, index) == sizeof(const R*)
                  && offsetof(V, clear_count) == sizeof(const R*) + sizeof(std::uint32_t) && sizeof(Index<X>) == sizeof(std::uint32_t));
    static constexpr ViewKey (*key_of)(void const*) = V::tracks_clears ? &checked_view_key<V> : &view_key_over<R>;
};

template<typename T>
std::uint64_t hash_of(void const* value)
{
    return Hash<T> {}(*static_cast<T const*>(value));
}

template<typename T>
bool equal_of(void const* lhs, void const* rhs)
{
    return EqualTo<T> {}(*static_cast<T const*>(lhs), *static_cast<T const*>(rhs));
}

/// T as the compiler spells it in a function signature.
template<typename T>
constexpr std::string_view spelled_name_of()
{
    const std::string_view signature = __PRETTY_FUNCTION__;
    const auto start = signature.find("T = ") + 4;
    return signature.substr(start, signature.find_first_of(";]", start) - start);
}

template<typename T>
std::shared_ptr<void const> copy_of(void const* value)
{
    return std::make_shared<T const>(*static_cast<T const*>(value));
}

template<typename T, auto Get>
void write_column(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    archive.write(name, Get(*static_cast<T const*>(value)));
}

template<typename T, auto Member>
decltype(auto) member_of(T const& value)
{
    return (value.*Member);
}

template<typename E, auto Name>
std::string_view enumerator_name(std::uint8_t value)
{
    return Name(static_cast<E>(value));
}
}

/// The key of the tables of views over an interned index (`View<Index<X>, R>`).
template<typename V>
    requires detail::IsView<V>::value
inline constexpr KeyType view_key { detail::ViewLayout<V>::key_of };

/// The key of a value type by its own `Hash` and `EqualTo`; `Refers` names
/// the repositories it refers into without owning them, if any.
template<typename T, Repositories (*Refers)(void const*) = nullptr>
inline constexpr KeyType value_key { nullptr, &detail::hash_of<T>, &detail::equal_of<T>, &detail::copy_of<T>, Refers };

/// A column written as what `Get(value)` returns (a nested native value, a
/// bool, a number, a stored string, an enumerator, an optional or a list of
/// such), through `Archive::write`.
template<typename T, auto Get>
constexpr Column column(std::string_view name)
{
    return { name, &detail::write_column<T, Get> };
}

/// A column written as the member `Member` of the value, as `column` writes it.
template<typename T, auto Member>
constexpr Column member_column(std::string_view name)
{
    return column<T, &detail::member_of<T, Member>>(name);
}

/// A column of a type without a table: a name only.
constexpr Column name_only(std::string_view name) { return { name, nullptr }; }

template<typename T>
constexpr NativeType table_type(std::span<Column const> columns, KeyType const& key = view_key<T>)
{
    return { &typeid(T), NativeKind::table, columns, &key, nullptr, nullptr, detail::spelled_name_of<T>() };
}

/// A type without a table whose serialize entry raises the unregistered-type
/// error of `Error` (by default of T itself).
template<typename T, typename Error = T>
constexpr NativeType no_table_type(std::span<Column const> columns)
{
    return { &typeid(T), NativeKind::no_table, columns, nullptr, &typeid(Error) };
}

/// An enumeration stored in one byte, named by `Name(E)`.
template<typename E, auto Name>
    requires(std::is_enum_v<E> && sizeof(E) == 1)
constexpr NativeType enumeration_type()
{
    return { &typeid(E), NativeKind::enumeration, {}, nullptr, nullptr, &detail::enumerator_name<E, Name> };
}

// ---- column values ------------------------------------------------------------

namespace detail
{
template<typename T>
struct IsOptional : std::false_type
{
};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

template<typename V>
boost::json::value column_value(Dictionaries::Archive const& archive, V const& value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value;
    else if constexpr (std::is_enum_v<V>)
        return boost::json::string(native_type_of<V>().name(static_cast<std::uint8_t>(value)));
    else if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>)
        return value;
    else if constexpr (std::is_convertible_v<V const&, std::string_view>)
        return boost::json::string(static_cast<std::string_view>(value));
    else if constexpr (IsOptional<V>::value)
        return value ? column_value(archive, *value) : boost::json::value(nullptr);
    else if constexpr (Native<V>)
        return archive.dictionaries->to_value(native_type_of<V>(), &value, archive.owner);
    else
    {
        boost::json::array items;
        for (const auto& item : value)
            items.push_back(column_value(archive, item));
        return items;
    }
}
}

template<typename V>
void Dictionaries::Archive::write(std::string_view name, V const& value)
{
    // operator[] keeps the place of a key already written.
    row[name] = detail::column_value(*this, value);
}

// ---- typed forms of the registry's operations ------------------------------

template<typename T>
void Dictionaries::register_table(std::string name, std::string prefix, FieldList fields, std::function<void(Archive&, T const&)> project)
{
    std::function<void(Archive&, void const*)> adapter;
    if (project)
        adapter = [typed = std::move(project)](Archive& archive, void const* value) { typed(archive, *static_cast<T const*>(value)); };
    register_table(native_type_of<T>(), std::move(name), std::move(prefix), std::move(fields), std::move(adapter));
}

template<typename T>
boost::json::value Dictionaries::serialize(T const& value)
{
    return serialize(native_type_of<T>(), &value);
}

template<typename T>
boost::json::array Dictionaries::get_rows() const
{
    return get_rows(native_type_of<T>());
}

}
