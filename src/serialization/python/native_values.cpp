/*
 * Answers questions about a native type through its std::type_info and carries a text-encoding
 * failure from where it is found to where its place is known. utf8_of captures the interpreter's
 * error in an UnencodableText; a caller that knows the table catches it and calls raise_at, which
 * extends the reason and raises it again.
 */
#include "serialization/python/native_values.hpp"

#include "foundation/python/bound_types.hpp"
#include "serialization/dictionaries.hpp"
#include "serialization/python/errors.hpp"

namespace zub::python
{

void throw_class_missing(const std::type_info& type)
{
    throw nb::import_error(("No Python class is registered for the native type " + serialization::demangle(type.name())).c_str());
}

nb::handle bound_class(NativeType const& type) noexcept { return bound_class_of(*type.type); }

nb::handle required_class(NativeType const& type)
{
    const nb::handle cls = bound_class(type);
    if (!cls.is_valid())
        throw_class_missing(*type.type);
    return cls;
}

bool is_instance(nb::handle value, NativeType const& type) noexcept { return is_bound_instance(value, *type.type); }

void const* native_value(nb::handle value, NativeType const& type, std::uint8_t& byte)
{
    if (type.kind == serialization::NativeKind::enumeration)
    {
        // Enumerators are passed on as one byte, so their values must lie within 0 to 255 to come
        // through unchanged. The byte belongs to the caller and must outlive the returned pointer.
        byte = static_cast<std::uint8_t>(enumerator_value_of(value, *type.type));
        return &byte;
    }
    return bound_instance_pointer(value, *type.type);
}

// Takes one reference to the object; copies of the shared pointer share it, and the last one gives
// it back.
std::shared_ptr<void const> owner_of(nb::handle value)
{
    // Should the handle not be made, the deleter still releases the reference.
    return std::shared_ptr<void const>(value.inc_ref().ptr(), [](void const* object) { nb::handle(static_cast<PyObject*>(const_cast<void*>(object))).dec_ref(); });
}

void UnencodableText::raise_at(const char* format, nb::handle subject, std::string_view table) const
{
    const nb::str table_name(table.data(), table.size());
    // The %R conversions insert the repr, which escapes a lone surrogate, so the place can be
    // encoded as UTF-8 even though the subject cannot.
    const nb::object place = nb::steal(PyUnicode_FromFormat(format, subject.ptr(), table_name.ptr()));
    if (!place.is_valid())
        throw nb::python_error();
    const nb::object reason = nb::steal(PyUnicodeEncodeError_GetReason(m_error.ptr()));
    if (!reason.is_valid())
        throw nb::python_error();
    const nb::object placed = nb::steal(PyUnicode_FromFormat("%U %U", reason.ptr(), place.ptr()));
    Py_ssize_t placed_size = 0;
    const char* placed_text = placed.is_valid() ? PyUnicode_AsUTF8AndSize(placed.ptr(), &placed_size) : nullptr;
    // Changes the held exception in place, so a second call on the same error would append a
    // second place.
    if (placed_text == nullptr || PyUnicodeEncodeError_SetReason(m_error.ptr(), placed_text) != 0)
        throw nb::python_error();
    // python_error takes over the pending error, so the exception has to be set before the throw.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(m_error.ptr())), m_error.ptr());
    throw nb::python_error();
}

std::string_view utf8_of(nb::handle text)
{
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (bytes == nullptr)
    {
        if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError))
            throw nb::python_error();
        // Constructing it takes the pending error off the interpreter; the exception value is
        // borrowed into a new reference because this local gives up its own on leaving the block.
        nb::python_error error;
        throw UnencodableText(nb::borrow(error.value()));
    }
    return { bytes, static_cast<std::size_t>(size) };
}

}
