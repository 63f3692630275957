#pragma once

#include "graphs/property_store.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace talvo::graphs
{

/// A vertex or edge property holding one hashable Python object, compared and
/// hashed as Python compares and hashes it. All of it runs with the
/// interpreter lock held.
class PyObjectProperty
{
public:
    /// Takes over `object`; raises the object's own hashing error (for example
    /// the TypeError of a list), so a property is always hashable.
    explicit PyObjectProperty(nanobind::object object);

    const nanobind::object& get_object() const noexcept { return m_object; }

    /// The Python hash, taken once at construction: Python requires it never
    /// to change, and keeping it lets the property stores rehash without
    /// calling back into Python.
    std::uint64_t get_hash() const noexcept { return m_hash; }

    /// Python `==`, the stored operand on the left; raises the Python error of
    /// a failing comparison.
    bool operator==(const PyObjectProperty& other) const;

    /// Python `repr` of the object; raises the Python error of a failing repr.
    std::string repr() const;

private:
    nanobind::object m_object;
    std::uint64_t m_hash;
};

template<>
struct PropertyHash<PyObjectProperty>
{
    std::uint64_t operator()(const PyObjectProperty& property) const noexcept { return property.get_hash(); }
};

template<>
struct PropertyEqual<PyObjectProperty>
{
    bool operator()(const PyObjectProperty& stored, const PyObjectProperty& property) const { return stored == property; }
};

template<>
struct HasNativeEquality<PyObjectProperty> : std::false_type
{
};

template<>
struct SameObject<PyObjectProperty>
{
    bool operator()(const PyObjectProperty& lhs, const PyObjectProperty& rhs) const noexcept { return lhs.get_object().ptr() == rhs.get_object().ptr(); }
};

}

/// A property prints as the Python `repr` of its object, with width, fill and
/// alignment applied to that text.
template<>
struct fmt::formatter<talvo::graphs::PyObjectProperty> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::graphs::PyObjectProperty& property, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(property.repr(), context);
    }
};
