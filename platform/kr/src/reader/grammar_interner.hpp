#pragma once

// Turns a read feature grammar into records of a grammar repository: the
// categories of its non-terminals are inferred first, then every rule is
// checked without storing anything, then interned, constructors through the
// Base family's interner.

#include "kr/dl/grammar/repository.hpp"
#include "kr/families.hpp"
#include "qel/formalism/repository.hpp"

#include <string_view>

namespace talvo::kr::dl::grammar
{

/// Reads `description` (see `reader/grammar_reader.hpp`) and interns it into
/// `repository`, predicate and object names resolving in the repository's
/// formalism layer. The category of a rule is that of its constructor
/// alternatives, or of the places where its non-terminal is used, or of the
/// rules whose alternative it is, or whose non-terminal is its alternative.
/// Throws `std::invalid_argument` (`check_formalism_layer`) when
/// `domain_layer` is neither the repository's formalism layer nor one of its
/// parents; `InvalidExpressionError` when a non-terminal has two categories
/// or none can be inferred; the reader's errors for
/// malformed texts; `UndefinedSymbolError` and `ArityMismatchError` for
/// names the domain lacks or holds with another arity. A failed call
/// interns nothing.
GrammarView<BaseFamilyTag>
intern_grammar(std::string_view description, const qel::formalism::Repository& domain_layer, BasicConstructorRepository<BaseFamilyTag>& repository);

}
