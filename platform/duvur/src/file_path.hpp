#pragma once

#include <nanobind/nanobind.h>

#include <string>
#include <string_view>
#include <utility>

namespace duvur
{
namespace nb = nanobind;

/// The path argument of the file readers, taken as `open()` takes it: a
/// `str`, `bytes`, or an `os.PathLike` whose `__fspath__` gives one of them.
/// Its bytes go to the planning library as they are, so that the library's
/// own checks (a NUL character, a missing file) name it.
class FilePath
{
public:
    FilePath() = default;
    /// `path` is a `str` or `bytes`.
    explicit FilePath(nb::object path) noexcept : m_path(std::move(path)) {}

    /// The path's bytes: `bytes` as they are, a `str` as `os.fsencode` makes
    /// them (the file system's encoding, each surrogate escape back to its
    /// byte). Throws `nb::python_error` holding the interpreter's
    /// UnicodeEncodeError for a `str` without that form, as `open()` raises
    /// it. Needs the interpreter lock.
    std::string bytes() const
    {
        nb::object encoded = m_path;
        if (PyUnicode_Check(m_path.ptr()))
        {
            encoded = nb::steal(PyUnicode_EncodeFSDefault(m_path.ptr()));
            if (!encoded.is_valid())
                throw nb::python_error();
        }
        char* bytes = nullptr;
        Py_ssize_t size = 0;
        if (PyBytes_AsStringAndSize(encoded.ptr(), &bytes, &size) != 0)
            throw nb::python_error();
        return std::string(bytes, static_cast<std::size_t>(size));
    }

private:
    /// A `str` or `bytes`; none in a default-made path, which no reader
    /// receives.
    nb::object m_path;
};

/// The path at `bytes` as Python gives it (`os.fsdecode`): a `str` in which
/// each byte that the file system's encoding does not read is a surrogate
/// escape. Throws `nb::python_error` where it cannot be made (no memory).
inline nb::str decoded_path(std::string_view bytes)
{
    PyObject* path = PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    if (path == nullptr)
        throw nb::python_error();
    return nb::steal<nb::str>(path);
}
}

namespace nanobind::detail
{
template<>
struct type_caster<duvur::FilePath>
{
    NB_TYPE_CASTER(duvur::FilePath, const_name("str | bytes | os.PathLike"))

    /// Anything else (a number, None, an `__fspath__` that fails or gives
    /// neither) fails the conversion, which the binding runtime reports as a
    /// `TypeError` that shows the accepted signature.
    bool from_python(handle src, uint32_t, cleanup_list*) noexcept
    {
        object path = steal(PyOS_FSPath(src.ptr()));
        if (!path.is_valid())
        {
            PyErr_Clear();
            return false;
        }
        value = duvur::FilePath(std::move(path));
        return true;
    }
};
}
