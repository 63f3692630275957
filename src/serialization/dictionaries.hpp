#pragma once

#include "foundation/visibility.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zub::serialization
{

/// What the serialization layer knows of one native type (native_type.hpp).
struct NativeType;

/// The readable name of a mangled type name; the mangled name itself when it
/// does not demangle.
std::string demangle(const char* mangled_name);

/// The layout of `Dictionaries` below. Each binary that uses a registry is
/// compiled with its own copy of this header, so a change of the members'
/// order, types or number comes with a new version here.
inline constexpr std::uint32_t dictionaries_layout_version = 1;

/// A registry of serialization tables: one table per registered native type,
/// each with its JSON rows. The Python package `redozurarov` creates and
/// destroys registries (always with the interpreter lock held, since tables
/// hold Python references); the extension registers tables and writes rows
/// (the member functions below are defined there only). The members are one
/// layout shared by both, checked through `layout_version`.
struct ZUB_EXPORT Dictionaries
{
    struct Archive;

    /// The layout version of the binary that created the registry. First, so
    /// that a binary of another layout still reads it at the same place.
    std::uint32_t layout_version = dictionaries_layout_version;

    using FieldList = std::optional<std::vector<std::string>>;

    struct Table
    {
        std::string name;
        std::string prefix;
        /// One row per interned value, at its row id; null while being written.
        boost::json::array rows;
        /// Interns a value of the table's type under a proposed id: (the id of
        /// the equal value met first, false), or (the proposed id, true) for a
        /// value met for the first time. The closure owns the intern map.
        std::function<std::pair<std::size_t, bool>(void const*, std::size_t)> intern;
        /// Absent: every column; present and empty: none.
        FieldList fields;
        /// Projection of a value into its row, or empty for the default writer;
        /// a projection holding Python objects is a `HeldObjectsProjection`.
        std::function<void(Archive&, void const*)> project;

        /// Appends the null placeholder of the row about to be written.
        void reserve_row();
    };

    /// The row being written for one new value.
    struct Archive
    {
        Dictionaries* dictionaries;
        FieldList const* fields;
        boost::json::object row;
        /// The owner given to the serialize entry under way, or null: what
        /// keeps the repositories of the values written meanwhile alive.
        std::shared_ptr<void const> const* owner = nullptr;

        /// Whether the column or projection key `name` is written into this row.
        bool includes(std::string_view name) const;

        /// Sets the column `name` to `value` as its kind writes it (writer.hpp).
        template<typename V>
        void write(std::string_view name, V const& value);
    };

    /// Registered tables in registration order; a table's position is its index.
    std::vector<Table> tables;
    /// Mangled type name to table position.
    std::unordered_map<std::string, std::size_t> table_index_by_type;
    /// Set by the first serialization; no table can be registered after it.
    bool begun = false;
    /// Set when a serialization failed; every later use is refused.
    bool failed = false;

    /// Throws `std::logic_error` when the registry was created with another
    /// layout (before any other member is read) or has failed.
    void check_usable() const;

    /// The entry of `type_key` in `table_index_by_type`, or null.
    std::pair<std::string const, std::size_t>* find_table(std::string const& type_key);

    /// Gives the table type `type` a table, after the registry's checks; a
    /// refusal changes nothing.
    void register_table(NativeType const& type, std::string name, std::string prefix, FieldList fields, std::function<void(Archive&, void const*)> project);

    /// The serialize entry of `type`: the reference text of `value` (or an
    /// enumerator's name) as a JSON string, its row written if it is new.
    /// Refuses a failed registry, begins serialization, and fails the registry
    /// when anything throws. `owner` (may be empty) keeps alive the
    /// repositories of `value` and of the values written with it; the registry
    /// holds it as long as it keys any of them.
    boost::json::value serialize(NativeType const& type, void const* value, std::shared_ptr<void const> owner = {});

    /// The writer chain of `type` without the entry: what a column holding a
    /// nested value writes, with the owner of the entry under way (or null).
    boost::json::value to_value(NativeType const& type, void const* value, std::shared_ptr<void const> const* owner = nullptr);

    /// A copy of the rows of `type`'s table.
    boost::json::array get_rows(NativeType const& type) const;

    // Typed forms of the above (native_type.hpp).
    template<typename T>
    void register_table(std::string name, std::string prefix, FieldList fields, std::function<void(Archive&, T const&)> project);

    template<typename T>
    boost::json::value serialize(T const& value);

    template<typename T>
    boost::json::array get_rows() const;
};

// Tables are appended by moving; a throwing move would leave a half-grown vector.
static_assert(std::is_nothrow_move_constructible_v<Dictionaries::Table>);

// The version is read where every layout has it.
static_assert(std::is_standard_layout_v<Dictionaries> && offsetof(Dictionaries, layout_version) == 0);

#if defined(__GLIBCXX__) && defined(__x86_64__)
// The layout that version 1 names, as the wheel's platform lays it out. A
// failure here means the members changed: give them a new layout version and
// update these figures with it.
static_assert(dictionaries_layout_version == 1);
static_assert(sizeof(Dictionaries) == 96 && offsetof(Dictionaries, tables) == 8 && offsetof(Dictionaries, table_index_by_type) == 32);
static_assert(offsetof(Dictionaries, begun) == 88 && offsetof(Dictionaries, failed) == 89);
static_assert(sizeof(Dictionaries::Table) == 184 && sizeof(Dictionaries::Archive) == 48);
#endif

/// The target of `Table::project` for a projection whose closure holds Python
/// objects (the callable and what it returned). Besides calling the closure it
/// lets the owner of the registry's Python object, which knows no closure
/// type, show those objects to the cycle collector: a registry that a
/// projection refers back to is then freed with it.
class ZUB_EXPORT HeldObjectsProjection
{
public:
    /// Called with each held object (a `PyObject*`) and the context given to
    /// `traverse`; a nonzero result ends the traversal and is returned.
    using Visit = int (*)(void* object, void* context);

    class Closure
    {
    public:
        virtual ~Closure() = default;
        virtual void operator()(Dictionaries::Archive& archive, void const* value) = 0;
        /// Visits every Python object the closure holds; never runs Python code.
        virtual int traverse(Visit visit, void* context) const = 0;
        virtual std::unique_ptr<Closure> clone() const = 0;
    };

    explicit HeldObjectsProjection(std::unique_ptr<Closure> closure) noexcept : m_closure(std::move(closure)) {}
    HeldObjectsProjection(const HeldObjectsProjection& other) : m_closure(other.m_closure ? other.m_closure->clone() : nullptr) {}
    HeldObjectsProjection(HeldObjectsProjection&&) noexcept = default;
    HeldObjectsProjection& operator=(const HeldObjectsProjection&) = delete;
    HeldObjectsProjection& operator=(HeldObjectsProjection&&) noexcept = default;
    ~HeldObjectsProjection() = default;

    void operator()(Dictionaries::Archive& archive, void const* value) { (*m_closure)(archive, value); }

    int traverse(Visit visit, void* context) const { return m_closure ? m_closure->traverse(visit, context) : 0; }

private:
    std::unique_ptr<Closure> m_closure;
};

}
