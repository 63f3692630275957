#pragma once

#include "foundation/visibility.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zub::serialization
{

/// The readable name of a mangled type name.
std::string demangle(const char* mangled_name);

/// A registry of serialization tables: one table per registered native type,
/// each with its JSON rows. The Python package `redozurarov` creates and
/// destroys registries; the extension registers tables and writes rows (the
/// member functions below are defined there only).
struct ZUB_EXPORT Dictionaries
{
    struct Archive;

    using FieldList = std::optional<std::vector<std::string>>;

    struct Table
    {
        std::string name;
        std::string prefix;
        /// One row per interned value, at its row id; null while being written.
        boost::json::array rows;
        /// Interns a value of the table's type; the closure owns the intern map.
        std::function<std::pair<std::size_t, bool>(void const*, std::size_t)> intern;
        /// Absent: every column; present and empty: none.
        FieldList fields;
        /// Projection of a value into its row, or empty for the default writer.
        std::function<void(Archive&, void const*)> project;

        std::size_t reserve_row();
    };

    /// The row being written.
    struct Archive
    {
        Dictionaries* dictionaries;
        FieldList const* fields;
        boost::json::object row;

        bool includes(std::string_view name) const;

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

    void check_not_failed() const;

    std::pair<std::string const, std::size_t>* find_table(std::string const& type_key);

    template<typename T>
    void register_table(std::string name, std::string prefix, FieldList fields, std::function<void(Archive&, T const&)> project);

    template<typename T>
    boost::json::value serialize(T const& value);

    template<typename T>
    boost::json::value to_value(T const& value);

    template<typename T>
    boost::json::array get_rows();
};

// Tables are appended by moving; a throwing move would leave a half-grown vector.
static_assert(std::is_nothrow_move_constructible_v<Dictionaries::Table>);

}
