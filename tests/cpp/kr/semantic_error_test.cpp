/*
 * Throws a derived error that carries a diagnostic, keeps it in an exception_ptr beyond the first
 * handler, rethrows it and checks through the base class that message, diagnostic and dynamic type
 * are unchanged.
 */
#include "kr/semantic_error.hpp"

#include <gtest/gtest.h>

#include <exception>

namespace semantic_error_test
{
using zub::diagnostics::Diagnostic;
using zub::diagnostics::SourceLocation;

// A diagnostic must survive the copies the runtime makes of an exception in flight.
TEST(SemanticError, KeepsItsDiagnosticThroughAnExceptionPointer)
{
    const Diagnostic diagnostic { "undefined concept", SourceLocation { 3, 7 }, { { "declared here", std::monostate {} } } };
    std::exception_ptr thrown;
    try
    {
        throw talvo::kr::UndefinedSymbolError(diagnostic.message, diagnostic);
    }
    catch (...)
    {
        thrown = std::current_exception();
    }

    try
    {
        std::rethrow_exception(thrown);
    }
    catch (const talvo::kr::SemanticError& error)
    {
        EXPECT_STREQ(error.what(), "undefined concept");
        EXPECT_EQ(error.get_diagnostic(), diagnostic);
        // The handler sees only the base type, so this cast fails if the exception was sliced on
        // the way.
        EXPECT_NE(dynamic_cast<const talvo::kr::UndefinedSymbolError*>(&error), nullptr);
    }
}
}
