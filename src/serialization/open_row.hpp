#pragma once

// The row writer in two halves, for writers that fill rows of one table
// frame by frame instead of nesting one native call per row (a chain of
// values of one type, each naming the next): `open_row` interns a value and
// reserves its row, `store_row` stores the row once its columns are written.
// Between the two the row holds its null placeholder; a row never stored
// keeps it, as when a nested write throws.

#include "serialization/native_type.hpp"

#include <boost/json/value.hpp>

#include <cstddef>

namespace zub::serialization
{

struct OpenRow
{
    /// The value's reference text.
    boost::json::value reference;
    /// Whether the value is new: then its row is reserved at `id` and is
    /// filled through `archive`; else nothing is to be written.
    bool inserted = false;
    std::size_t table = 0;
    std::size_t id = 0;
    Dictionaries::Archive archive;
};

/// Interns `value` in the table of `type` of the registry that `from` writes
/// into, with `from`'s owner, and reserves the row of a new value. The
/// unregistered-type error when the type has no table; a throw leaves
/// nothing reserved. The table's projection is not run: the caller writes
/// the type's own columns.
OpenRow open_row(Dictionaries::Archive const& from, NativeType const& type, void const* value);

/// Stores the row of a new value, written through its archive.
void store_row(OpenRow& row);

}
