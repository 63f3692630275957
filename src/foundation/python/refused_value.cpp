/*
 * Builds the messages for values that a bound property or function refuses and throws them as
 * nanobind exceptions. Each thrower joins three parts: the place, what was expected there and what
 * arrived. A type refusal takes the last two from accepted() and shown(), while a range refusal
 * takes the ready wording in accepts.range and the value's repr.
 */
#include "foundation/python/refused_value.hpp"

#include "foundation/python/bound_types.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <string>

namespace zub::python
{

namespace
{
/// The text of a `str`, or "?" for one without UTF-8.
std::string text_of(nb::handle text)
{
    Py_ssize_t size = 0;
    // Null covers two cases: an object that is no str, such as the None that qualified_name falls
    // back to, and a str with a lone surrogate, for which Python also sets an error that has to be
    // cleared.
    const char* data = PyUnicode_Check(text.ptr()) ? PyUnicode_AsUTF8AndSize(text.ptr(), &size) : nullptr;
    if (data == nullptr)
    {
        PyErr_Clear();
        return "?";
    }
    return std::string(data, static_cast<std::size_t>(size));
}

std::string qualified_name(nb::handle cls) { return text_of(nb::getattr(cls, "__qualname__", nb::none())); }

/// The name of the class bound to `type`, or "object".
std::string bound_class_name(const std::type_info& type)
{
    const nb::handle cls = bound_class_of(type);
    return cls.is_valid() ? qualified_name(cls) : std::string("object");
}

std::string accepted(const AcceptedValues& accepts, const ErasedType& type)
{
    using Kind = AcceptedValues::Kind;
    // A description replaces the whole wording, so or_none adds nothing to it.
    if (accepts.description)
        return accepts.description;
    std::string text;
    switch (accepts.kind)
    {
        case Kind::signature_type:
        {
            const std::string spelling = spelled(type, true, &bound_class_name);
            return accepts.or_none ? spelling + " | None" : spelling;
        }
        case Kind::boolean: text = "True or False"; break;
        case Kind::integer: text = fmt::format("an int in [{}, {}]", accepts.min, accepts.max); break;
        case Kind::floating: text = "a float"; break;
        case Kind::text: text = "a str"; break;
    }
    if (accepts.or_none)
        text += ", or None";
    return text;
}

std::string shown(const AcceptedValues& accepts, nb::handle value)
{
    if (value.is_none())
        return "None";
    // Python's bool is a subclass of int, so without the second test True would show as 1 instead
    // of bool.
    if (accepts.kind == AcceptedValues::Kind::integer && PyLong_Check(value.ptr()) && !PyBool_Check(value.ptr()))
    {
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        // The call returns -1 both for the int -1 and on failure or overflow, so the value counts
        // only when neither is reported.
        if (overflow == 0 && !(number == -1 && PyErr_Occurred()))
            return std::to_string(number);
        PyErr_Clear();
        // Ints from 2**63 up to 2**64 - 1 still fit the unsigned type: 2**63 sets overflow to 1
        // and shows as 9223372036854775808. 2**64 fails here too, its OverflowError is cleared,
        // and the fixed phrase below stands in for the digits.
        if (overflow > 0)
        {
            const unsigned long long large = PyLong_AsUnsignedLongLong(value.ptr());
            if (!(large == static_cast<unsigned long long>(-1) && PyErr_Occurred()))
                return std::to_string(large);
            PyErr_Clear();
        }
        return overflow < 0 ? "an int below -2**63" : "an int of 2**64 or more";
    }
    return qualified_name(value.type());
}
}

void throw_refused_value(nb::handle self, const char* name, const AcceptedValues& accepts, const ErasedType& type, nb::handle value)
{
    const std::string message = fmt::format("{}.{}: expected {}, got {}", qualified_name(self.type()), name, accepted(accepts, type), shown(accepts, value));
    throw nb::type_error(message.c_str());
}

void throw_out_of_range_value(nb::handle self, const char* name, const AcceptedValues& accepts, nb::handle value)
{
    const std::string message = fmt::format("{}.{}: expected {}, got {}", qualified_name(self.type()), name, accepts.range, text_of(nb::repr(value)));
    throw nb::value_error(message.c_str());
}

void throw_refused_argument(const char* function, const char* name, const AcceptedValues& accepts, nb::handle value)
{
    // accepted() reads the type only for the signature kind, which arguments do not use, so one
    // constant fills the parameter.
    static const ErasedType no_type { "object", {} };
    const std::string message = fmt::format("{}({}=...): expected {}, got {}", function, name, accepted(accepts, no_type), shown(accepts, value));
    throw nb::type_error(message.c_str());
}

}
