#include "foundation/stack_room.hpp"
#include "foundation/thread_with_stack.hpp"
#include "serialization/errors.hpp"
#include "serialization/intern.hpp"
#include "serialization/native_type.hpp"
#include "serialization/open_row.hpp"

#include <cxxabi.h>
#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zub::serialization
{

namespace
{
/// Writes the row of a new value: through the table's projection, or the
/// type's columns in schema order, each only when the table selects it.
void write_row(Dictionaries::Table const& table, NativeType const& type, Dictionaries::Archive& archive, void const* value)
{
    if (table.project)
    {
        table.project(archive, value);
        return;
    }
    for (const auto& column : type.columns)
    {
        if (archive.includes(column.name))
            column.write(archive, column.name, value);
    }
}

/// The row of `value` in the table of `type`, reserved when the value is
/// new; the unregistered-type error when the type has no table. Out of line:
/// the row writer that calls it is taken once per level of nesting, and its
/// frame holds none of the locals that make the reference text.
[[gnu::noinline]] OpenRow open_table_row(Dictionaries& dictionaries, NativeType const& type, void const* value, std::shared_ptr<void const> const* owner)
{
    const auto* entry = dictionaries.find_table(type.type->name());
    if (entry == nullptr)
        throw_unregistered_type(*type.type, type.spelled_name);
    const std::size_t position = entry->second;
    // No table is registered while serializing, so the record stays in place;
    // its rows may grow and move while nested values are written.
    auto& table = dictionaries.tables[position];
    const auto [id, inserted] = table.intern(value, table.rows.size());
    if (owner != nullptr && *owner != nullptr)
    {
        if (auto* intern = table.intern.target<InternFunction>())
            intern->retain(value, *owner);
    }

    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof(digits), id).ptr;
    boost::json::string reference(table.prefix);
    reference.append(std::string_view(digits, static_cast<std::size_t>(written - digits)));
    if (inserted)
        table.reserve_row();
    return { std::move(reference), inserted, position, id, Dictionaries::Archive { &dictionaries, &table.fields, {}, owner } };
}

/// Throws `StackExhausted` when the room left below the caller's frame is
/// short. Out of line, so that the check's own record stays out of the frame
/// that each level of nested rows keeps.
[[gnu::noinline]] void require_room_for_a_row() { zub::require_stack_room(); }

/// The row writer of a table type: the value's reference text; the row of a
/// value met for the first time is reserved, then written, then stored. A
/// throw leaves the placeholder null and the value interned. A nested value's
/// row is written from within its parent's, so a chain of nested values takes
/// stack along its length, and one too long for the room left on the
/// thread's stack throws `StackExhausted` before the value is interned.
boost::json::value write_reference(Dictionaries& dictionaries, NativeType const& type, void const* value, std::shared_ptr<void const> const* owner)
{
    require_room_for_a_row();
    auto row = open_table_row(dictionaries, type, value, owner);
    if (row.inserted)
    {
        write_row(dictionaries.tables[row.table], type, row.archive, value);
        store_row(row);
    }
    return std::move(row.reference);
}

/// The name of the enumerator stored at `value`, out of line, as the row
/// writer's other locals.
[[gnu::noinline]] boost::json::value enumerator_name(NativeType const& type, void const* value)
{
    return boost::json::string(type.name(*static_cast<std::uint8_t const*>(value)));
}

/// The JSON of `value`. Inlined into its two entries, so that the frames of
/// each level of nested rows are those of the row writer alone.
[[gnu::always_inline]] inline boost::json::value write_value(Dictionaries& dictionaries,
                                                             NativeType const& type,
                                                             void const* value,
                                                             std::shared_ptr<void const> const* owner)
{
    if (type.kind == NativeKind::enumeration)
        return enumerator_name(type, value);
    if (type.kind == NativeKind::no_table)
        throw_unregistered_type(*type.error_type);
    return write_reference(dictionaries, type, value, owner);
}
}

OpenRow open_row(Dictionaries::Archive const& from, NativeType const& type, void const* value)
{
    return open_table_row(*from.dictionaries, type, value, from.owner);
}

void store_row(OpenRow& row) { row.archive.dictionaries->tables[row.table].rows[row.id] = std::move(row.archive.row); }

namespace
{
/// A name to demangle and its readable form, made with malloc, or null where
/// it does not demangle.
struct Demangling
{
    const char* mangled_name;
    char* readable = nullptr;
};

void* run_demangler(void* demangling)
{
    auto& name = *static_cast<Demangling*>(demangling);
    int status = 0;
    name.readable = abi::__cxa_demangle(name.mangled_name, nullptr, nullptr, &status);
    return nullptr;
}

/// The stack of the demangler's thread, about twice what the demangler takes:
/// it keeps arrays along the name's length on its stack, up to 140 bytes a
/// character for the names of this package's types, the longest of which
/// (views over policy repositories) run past a thousand characters.
std::size_t demangler_stack_bytes(const char* mangled_name)
{
    return std::max(static_cast<std::size_t>(PTHREAD_STACK_MIN), 64 * 1024 + 256 * std::strlen(mangled_name));
}

/// The readable form of `mangled_name`, demangled on a thread of its own
/// whose stack holds what the demangler takes: the thread of the caller may
/// have far less left (32 KiB in all on the smallest that Python allows).
/// Null where the name does not demangle or no such thread can be made.
char* demangled_on_own_stack(const char* mangled_name)
{
    Demangling demangling { mangled_name };
    pthread_t thread;
    if (start_thread_with_stack(demangler_stack_bytes(mangled_name), &run_demangler, &demangling, thread) == 0)
        pthread_join(thread, nullptr);
    return demangling.readable;
}
}

std::string demangle(const char* mangled_name)
{
    // Released also when copying the text throws.
    const std::unique_ptr<char, decltype(&std::free)> readable(demangled_on_own_stack(mangled_name), &std::free);
    if (readable == nullptr)
        return mangled_name;
    return readable.get();
}

std::vector<std::string> field_names(NativeType const& type)
{
    std::vector<std::string> names;
    names.reserve(type.columns.size());
    for (const auto& column : type.columns)
        names.emplace_back(column.name);
    return names;
}

void Dictionaries::Table::reserve_row() { rows.emplace_back(nullptr); }

bool Dictionaries::Archive::includes(std::string_view name) const
{
    if (fields == nullptr || !fields->has_value())
        return true;
    for (const auto& selected : **fields)
    {
        if (selected == name)
            return true;
    }
    return false;
}

void Dictionaries::check_usable() const
{
    if (layout_version != dictionaries_layout_version)
        throw_layout_mismatch(layout_version, dictionaries_layout_version);
    if (failed)
        throw_registry_failed();
}

std::pair<std::string const, std::size_t>* Dictionaries::find_table(std::string const& type_key)
{
    const auto found = table_index_by_type.find(type_key);
    return found == table_index_by_type.end() ? nullptr : &*found;
}

void Dictionaries::register_table(NativeType const& type,
                                  std::string name,
                                  std::string prefix,
                                  FieldList fields,
                                  std::function<void(Archive&, void const*)> project)
{
    assert(type.kind == NativeKind::table);
    check_usable();
    if (begun)
        throw_registration_after_begin();
    if (name.empty() || prefix.empty() || (prefix.back() >= '0' && prefix.back() <= '9'))
        throw_invalid_table_name();
    std::string type_key = type.type->name();
    if (find_table(type_key) != nullptr)
        throw_type_has_table();
    for (const auto& table : tables)
    {
        if (table.name == name || table.prefix == prefix)
            throw_table_name_taken();
    }

    const std::size_t position = tables.size();
    tables.push_back(Table { std::move(name), std::move(prefix), {}, InternFunction(*type.key), std::move(fields), std::move(project) });
    try
    {
        table_index_by_type.emplace(std::move(type_key), position);
    }
    catch (...)
    {
        // Every table keeps its one key: without its key the record goes again.
        tables.pop_back();
        throw;
    }
}

boost::json::value Dictionaries::serialize(NativeType const& type, void const* value, std::shared_ptr<void const> owner)
{
    check_usable();
    begun = true;
    try
    {
        return write_value(*this, type, value, &owner);
    }
    catch (...)
    {
        failed = true;
        throw;
    }
}

boost::json::value Dictionaries::to_value(NativeType const& type, void const* value, std::shared_ptr<void const> const* owner)
{
    return write_value(*this, type, value, owner);
}

boost::json::array Dictionaries::get_rows(NativeType const& type) const
{
    check_usable();
    const auto found = table_index_by_type.find(type.type->name());
    if (found == table_index_by_type.end())
        throw_no_registered_table();
    return tables[found->second].rows;
}

}
