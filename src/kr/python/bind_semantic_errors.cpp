#include "foundation/diagnostics.hpp"
#include "kr/python/bindings.hpp"
#include "kr/semantic_error.hpp"

#include <nanobind/stl/string.h>

#include <exception>

namespace talvo::python
{

namespace
{
using zub::diagnostics::Diagnostic;

/// `diagnostic` of a kr exception: the one the kr library attached, or else a
/// diagnostic that holds only the exception's message.
nb::object diagnostic_of(nb::handle self)
{
    if (nb::hasattr(self, "_diagnostic"))
        return self.attr("_diagnostic");
    return nb::cast(Diagnostic { nb::cast<std::string>(nb::str(self)) }, nb::rv_policy::move);
}

/// Raises the exception class `payload` with the native exception's message
/// and a copy of its diagnostic as `_diagnostic`.
template<typename Error>
void translate_with_diagnostic(const std::exception_ptr& exception, void* payload)
{
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const Error& error)
    {
        try
        {
            nb::handle cls(static_cast<PyObject*>(payload));
            nb::object message = error.what() ? nb::object(nb::str(error.what())) : nb::none();
            nb::object instance = cls(message);
            instance.attr("_diagnostic") = nb::cast(error.get_diagnostic(), nb::rv_policy::copy);
            PyErr_SetObject(cls.ptr(), instance.ptr());
        }
        catch (nb::python_error& python_error)
        {
            python_error.restore();
        }
    }
}

/// Creates the Python class `name` for the native exception `Error`, with the
/// plain translator (message only) and the diagnostic translator; the latter,
/// registered last, is the one the runtime tries first.
template<typename Error>
nb::object register_semantic_error(nb::module_& scope, const char* name, nb::handle base)
{
    nb::module_::import_("redozurarov.diagnostics");

    nb::object cls = nb::borrow(nb::exception<Error>(scope, name, base));
    if (!nb::hasattr(base, "diagnostic"))
    {
        nb::object getter = nb::cpp_function(&diagnostic_of,
                                             nb::name("diagnostic"),
                                             nb::sig("def diagnostic(self, /) -> redozurarov.diagnostics.Diagnostic"));
        nb::setattr(cls, "diagnostic", nb::module_::import_("builtins").attr("property")(getter));
    }
    nb::register_exception_translator(&translate_with_diagnostic<Error>, cls.ptr());
    return cls;
}
}

void register_semantic_errors(nb::module_& m)
{
    nb::object semantic_error = register_semantic_error<kr::SemanticError>(m, "SemanticError", PyExc_Exception);
    register_semantic_error<kr::ParseError>(m, "ParseError", semantic_error);
    register_semantic_error<kr::UndefinedSymbolError>(m, "UndefinedSymbolError", semantic_error);
    register_semantic_error<kr::DuplicateDefinitionError>(m, "DuplicateDefinitionError", semantic_error);
    register_semantic_error<kr::ArityMismatchError>(m, "ArityMismatchError", semantic_error);
    register_semantic_error<kr::InvalidExpressionError>(m, "InvalidExpressionError", semantic_error);
}

}
