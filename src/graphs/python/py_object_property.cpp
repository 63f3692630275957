#include "graphs/python/py_object_property.hpp"

namespace nb = nanobind;

namespace talvo::graphs
{

PyObjectProperty::PyObjectProperty(nb::object object) : m_object(std::move(object))
{
    const Py_hash_t hash = PyObject_Hash(m_object.ptr());
    if (hash == -1 && PyErr_Occurred())
    {
        throw nb::python_error();
    }
    m_hash = static_cast<std::uint64_t>(hash);
}

bool PyObjectProperty::operator==(const PyObjectProperty& other) const
{
    const int equal = PyObject_RichCompareBool(m_object.ptr(), other.m_object.ptr(), Py_EQ);
    if (equal == -1)
    {
        throw nb::python_error();
    }
    return equal == 1;
}

std::string PyObjectProperty::repr() const
{
    const nb::str text = nb::repr(m_object);
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (data == nullptr)
    {
        throw nb::python_error();
    }
    return std::string(data, static_cast<std::size_t>(size));
}

}
