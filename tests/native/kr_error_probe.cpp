// Throws the kr library's exceptions from a binary other than _vurevoz, so
// the tests can check that _vurevoz's translators catch them across shared
// objects.
#include "kr/semantic_error.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <stdexcept>

namespace nb = nanobind;
using zub::diagnostics::Diagnostic;
using zub::diagnostics::SourceLocation;

namespace
{
// Error appears in no parameter, so each caller names it explicitly.
template<typename Error>
[[noreturn]] void throw_as(Diagnostic diagnostic)
{
    // The text is copied out first because the diagnostic is moved in the next statement, and the
    // arguments of one call have no fixed evaluation order.
    const std::string message = diagnostic.message;
    throw Error(message, std::move(diagnostic));
}

[[noreturn]] void throw_error(const std::string& kind, const std::string& message, std::uint32_t line, std::uint32_t column, const std::vector<std::string>& notes)
{
    Diagnostic diagnostic { message, {}, {} };
    if (line != 0)
        diagnostic.location = SourceLocation { line, column };
    for (const auto& note : notes)
        diagnostic.notes.emplace_back(note, SourceLocation { line, column + 1 });

    using namespace talvo::kr;
    if (kind == "SemanticError")
        throw_as<SemanticError>(std::move(diagnostic));
    if (kind == "ParseError")
        throw_as<ParseError>(std::move(diagnostic));
    if (kind == "UndefinedSymbolError")
        throw_as<UndefinedSymbolError>(std::move(diagnostic));
    if (kind == "DuplicateDefinitionError")
        throw_as<DuplicateDefinitionError>(std::move(diagnostic));
    if (kind == "ArityMismatchError")
        throw_as<ArityMismatchError>(std::move(diagnostic));
    if (kind == "InvalidExpressionError")
        throw_as<InvalidExpressionError>(std::move(diagnostic));
    // Kinds are matched by exact spelling. For any other string, nanobind turns this exception
    // into a Python ValueError.
    throw std::invalid_argument("unknown kr error kind: " + kind);
}
}

NB_MODULE(_kr_error_probe, m)
{
    m.def("throw_error", &throw_error, nb::arg("kind"), nb::arg("message"), nb::arg("line") = 0, nb::arg("column") = 0,
          nb::arg("notes") = std::vector<std::string> {});
}
