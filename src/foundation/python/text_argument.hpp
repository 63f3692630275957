#pragma once

// The text argument of an entry that reads a text (a description, a PDDL
// text, a source name): every `str` converts, and its UTF-8 form is taken
// when the entry runs. A `str` that has none (it holds a lone surrogate)
// then raises the interpreter's UnicodeEncodeError, a ValueError that names
// the position, where a conversion that failed would raise a TypeError
// naming no cause; and the copy of a large text is made inside the entry,
// after its call guard, where running out of memory raises MemoryError.

#include <nanobind/nanobind.h>

#include <string>
#include <utility>

namespace zub::python
{
namespace nb = nanobind;

class TextArgument
{
public:
    TextArgument() = default;
    explicit TextArgument(nb::object text) noexcept : m_text(std::move(text)) {}

    /// The text's UTF-8 bytes. Throws `nb::python_error` holding the
    /// interpreter's UnicodeEncodeError for a text without a UTF-8 form, and
    /// `std::bad_alloc` when the copy finds no memory. Needs the interpreter
    /// lock.
    std::string utf8() const
    {
        Py_ssize_t size = 0;
        const char* bytes = PyUnicode_AsUTF8AndSize(m_text.ptr(), &size);
        if (bytes == nullptr)
            throw nb::python_error();
        return std::string(bytes, static_cast<std::size_t>(size));
    }

private:
    /// A `str`; none in a default-made argument, which no entry receives.
    nb::object m_text;
};

}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// Any `str` (or subclass instance) converts and is kept as it is; anything
/// else fails the conversion, which the binding runtime reports as the
/// TypeError that shows the accepted signature.
template<>
struct type_caster<zub::python::TextArgument>
{
    NB_TYPE_CASTER(zub::python::TextArgument, const_name("str"))

    bool from_python(handle src, uint32_t, cleanup_list*) noexcept
    {
        if (!PyUnicode_Check(src.ptr()))
            return false;
        value = zub::python::TextArgument(borrow(src));
        return true;
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
