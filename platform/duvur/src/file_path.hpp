#pragma once

#include <nanobind/nanobind.h>

#include <string>

namespace duvur
{
/// The path argument of the file readers: a `str` or an `os.PathLike` whose
/// `__fspath__` gives a `str`, taken as its UTF-8 text. The text goes to the
/// planning library as it is, so that the library's own checks (a NUL
/// character, a missing file) name it.
struct FilePath
{
    std::string text;
};
}

namespace nanobind::detail
{
template<>
struct type_caster<duvur::FilePath>
{
    NB_TYPE_CASTER(duvur::FilePath, const_name("str | os.PathLike"))

    /// Anything else (bytes, a number, None, an `__fspath__` that fails or
    /// gives bytes) fails the conversion, which the binding runtime reports
    /// as a `TypeError` that shows the accepted signature.
    bool from_python(handle src, uint32_t, cleanup_list*) noexcept
    {
        PyObject* path = PyOS_FSPath(src.ptr());
        if (path == nullptr)
        {
            PyErr_Clear();
            return false;
        }
        bool converted = false;
        if (PyUnicode_Check(path))
        {
            Py_ssize_t size = 0;
            if (const char* text = PyUnicode_AsUTF8AndSize(path, &size))
            {
                value.text.assign(text, static_cast<size_t>(size));
                converted = true;
            }
            else
            {
                PyErr_Clear();
            }
        }
        Py_DECREF(path);
        return converted;
    }
};
}
