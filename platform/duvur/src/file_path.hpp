#pragma once

#include "foundation/python/interpreter_lock.hpp"
#include "qel/pddl_error.hpp"
#include "qel/read_file.hpp"

#include <nanobind/nanobind.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace duvur
{
namespace nb = nanobind;

/// The path argument of the file readers, taken as `open()` takes it: a
/// `str`, `bytes`, or an `os.PathLike` whose `__fspath__` gives one of them.
/// The file is read as `open()` reads it: without the interpreter lock while
/// its bytes are awaited, and with the signal handlers run where a signal
/// interrupts the wait.
class FilePath
{
public:
    FilePath() = default;
    /// `path` is a `str`, `bytes` or an object whose type has `__fspath__`.
    explicit FilePath(nb::object path) noexcept : m_path(std::move(path)) {}

    /// Reads the file at the path and gives back `parse(content, path)` of
    /// its bytes and of the path's bytes, called with the interpreter lock
    /// held. The path is taken as `open()` takes it: `os.fspath` first, whose
    /// exception (one of `__fspath__` itself, a TypeError for a result that is
    /// neither `str` nor `bytes`) passes on unchanged; `bytes` as they are, a
    /// `str` as `os.fsencode` makes them (UnicodeEncodeError for a `str`
    /// without that form); a NUL character in either raises open()'s
    /// ValueError. The file is read without the interpreter lock; where a
    /// signal interrupts the read, the signal handlers run, and the exception
    /// that one raises (KeyboardInterrupt for Ctrl-C) ends the read and passes
    /// on, with nothing of the file parsed; otherwise the read goes on. When
    /// the interpreter finalizes during the read, the thread waits for the
    /// process to end (`zub::python::ReleasedInterpreterLock`). A
    /// `qel::FileError` raises the OSError of its error number
    /// (FileNotFoundError for a missing file) whose `filename` is the path as
    /// `os.fspath` gives it, `bytes` or `str`, as `open()` gives it. Each of
    /// these is thrown as `nb::python_error`. Needs the interpreter lock.
    template<typename Parse>
    auto read(const Parse& parse) const
    {
        const nb::object given = fspath();
        const std::string path = encoded(given);
        std::string content;
        try
        {
            const zub::python::ReleasedInterpreterLock released;
            content = qel::read_file(path, &run_signal_handlers);
        }
        catch (const qel::FileError& error)
        {
            raise_os_error(error, given);
        }
        return parse(content, path);
    }

private:
    nb::object fspath() const
    {
        nb::object given = nb::steal(PyOS_FSPath(m_path.ptr()));
        if (!given.is_valid())
            throw nb::python_error();
        return given;
    }

    /// The bytes of `given`, a `str` or `bytes`, as `open()` converts it.
    static std::string encoded(const nb::object& given)
    {
        PyObject* converted = nullptr;
        if (PyUnicode_FSConverter(given.ptr(), &converted) == 0)
            throw nb::python_error();
        const nb::object encoded = nb::steal(converted);
        char* bytes = nullptr;
        Py_ssize_t size = 0;
        if (PyBytes_AsStringAndSize(encoded.ptr(), &bytes, &size) != 0)
            throw nb::python_error();
        return std::string(bytes, static_cast<std::size_t>(size));
    }

    /// Run by the planning library where a signal interrupts a read without
    /// the interpreter lock: runs the signal handlers with the lock held, and
    /// throws `nb::python_error` holding the exception that one raised. Only
    /// the main thread runs signal handlers: elsewhere it never throws.
    static void run_signal_handlers()
    {
        const zub::python::HeldInterpreterLock held;
        if (PyErr_CheckSignals() != 0)
            throw nb::python_error();
    }

    /// Throws `nb::python_error` holding the OSError of `error` with
    /// `filename`, or the error of making it (no memory).
    [[noreturn]] static void raise_os_error(const qel::FileError& error, const nb::object& filename)
    {
        const nb::object exception =
            nb::steal(PyObject_CallFunction(PyExc_OSError, "isO", error.error_number(), std::strerror(error.error_number()), filename.ptr()));
        if (exception.is_valid())
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
        throw nb::python_error();
    }

    /// A `str`, `bytes` or an object whose type has `__fspath__`; none in a
    /// default-made path, which no reader receives.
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

    /// A `str`, `bytes` or an object whose type has `__fspath__` is kept as
    /// it is: its `__fspath__` runs in the reader, which passes on what it
    /// raises. Anything else (a number, None) fails the conversion, which the
    /// binding runtime reports as a `TypeError` that shows the accepted
    /// signature.
    bool from_python(handle src, uint32_t, cleanup_list*) noexcept
    {
        if (!PyUnicode_Check(src.ptr()) && !PyBytes_Check(src.ptr()) && !hasattr(src.type(), "__fspath__"))
            return false;
        value = duvur::FilePath(borrow(src));
        return true;
    }
};
}
