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
template<typename T>
struct IndexMethods
{
    using Value = typename Index<T>::value_type;
    static Value value(const Index<T>& index) { return index.value; }
    static bool is_max(const Index<T>& index) { return index.is_max(); }
    static Index<T> max() { return Index<T>::max(); }
    static Value max_value() { return Index<T>::MAX; }
};

/// `repr` of an index: the class name with the value; keeps its own copy of the name.
template<typename T>
struct IndexRepr
{
    std::string class_name;
    std::string operator()(const Index<T>& index) const { return fmt::format("{}({})", class_name, index.value); }
};
}

/// Binds `Index<T>` as the Python class `name` of `scope`.
template<typename T>
nb::class_<Index<T>> bind_index(nb::handle scope, const std::string& name)
{
    using Methods = detail::IndexMethods<T>;
    using Value = typename Methods::Value;
    nb::class_<Index<T>> cls(scope, name.c_str());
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
    cls.def("__repr__", detail::IndexRepr<T> { name });
    return cls;
}

}
