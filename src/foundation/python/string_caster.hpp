/*
 * Converts between zub::String and Python's str, passing the length explicitly both ways so that
 * embedded null characters do not cut the text.
 */
#pragma once

#include "foundation/offset_string.hpp"

#include <nanobind/nanobind.h>

#include <string_view>

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// Stored strings cross as `str`: UTF-8 bytes, every byte kept.
template<>
struct type_caster<zub::String>
{
    NB_TYPE_CASTER(zub::String, const_name("str"))

    bool from_python(handle src, uint32_t, cleanup_list*) noexcept
    {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(src.ptr(), &size);
        if (text == nullptr)
        {
            // Returning false only means that this argument does not match, so the error set for a
            // non-str or a lone surrogate is cleared first.
            PyErr_Clear();
            return false;
        }
        try
        {
            value = zub::String(std::string_view(text, static_cast<std::size_t>(size)));
        }
        catch (const std::bad_alloc&)
        {
            // The function is noexcept, so the exception has to end here and becomes a pending
            // MemoryError.
            PyErr_NoMemory();
            return false;
        }
        return true;
    }

    static handle from_cpp(const zub::String& value, rv_policy, cleanup_list*) noexcept
    {
        const auto text = value.view();
        return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
