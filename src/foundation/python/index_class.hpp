#pragma once

#include "foundation/index.hpp"
#include "foundation/python/comparisons.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <string>

namespace zub::python
{
namespace nb = nanobind;

namespace detail
{
template<typename I>
struct IndexMethods
{
    using Value = typename I::value_type;
    static Value value(const I& index) { return index.value; }
    static bool is_max(const I& index) { return index.is_max(); }
    static I max() { return I::max(); }
    static Value max_value() { return I::MAX; }
};

/// `repr` of an index: the class name with the value; keeps its own copy of the name.
template<typename I>
struct IndexRepr
{
    std::string class_name;
    std::string operator()(const I& index) const { return fmt::format("{}({})", class_name, index.value); }
};
}

/// Binds the index-like type I (`Index<T>` or another 32-bit handle with
/// `IndexMixin`) as the Python class `name` of `scope`. `__init__(index)`
/// constructs I from the value, so a constructor that refuses values makes
/// the class refuse them.
template<typename I>
nb::class_<I> bind_index_class(nb::handle scope, const std::string& name)
{
    using Methods = detail::IndexMethods<I>;
    using Value = typename Methods::Value;
    nb::class_<I> cls(scope, name.c_str());
    cls.def(nb::init<>());
    cls.def(nb::init<Value>(), nb::arg("index"));
    cls.def("__int__", &Methods::value);
    cls.def("__index__", &Methods::value);
    cls.def("value", &Methods::value);
    cls.def("is_max", &Methods::is_max);
    cls.def_static("max", &Methods::max);
    cls.def_static("MAX", &Methods::max_value);
    bind_comparisons(cls);
    cls.def("__hash__", &Methods::value);
    cls.def("__repr__", detail::IndexRepr<I> { name });
    return cls;
}

/// Binds `Index<T>` as the Python class `name` of `scope`.
template<typename T>
nb::class_<Index<T>> bind_index(nb::handle scope, const std::string& name)
{
    return bind_index_class<Index<T>>(scope, name);
}

}
