#pragma once

#include "foundation/diagnostics.hpp"
#include "foundation/visibility.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace talvo::kr
{

/// Raised by the kr library for a text it cannot accept, with the message as
/// `what()` and a structured diagnostic of where and why.
class ZUB_EXPORT SemanticError : public std::runtime_error
{
public:
    SemanticError(const std::string& message, zub::diagnostics::Diagnostic diagnostic) :
        std::runtime_error(message),
        m_diagnostic(std::move(diagnostic))
    {
    }

    const zub::diagnostics::Diagnostic& get_diagnostic() const noexcept { return m_diagnostic; }

private:
    zub::diagnostics::Diagnostic m_diagnostic;
};

class ZUB_EXPORT ParseError : public SemanticError
{
public:
    using SemanticError::SemanticError;
};

class ZUB_EXPORT UndefinedSymbolError : public SemanticError
{
public:
    using SemanticError::SemanticError;
};

class ZUB_EXPORT DuplicateDefinitionError : public SemanticError
{
public:
    using SemanticError::SemanticError;
};

class ZUB_EXPORT ArityMismatchError : public SemanticError
{
public:
    using SemanticError::SemanticError;
};

class ZUB_EXPORT InvalidExpressionError : public SemanticError
{
public:
    using SemanticError::SemanticError;
};

}
