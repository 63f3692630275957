#pragma once

// The reader of classifiers, the inverse of their printed text form:
//   CLASSIFIER := "(:classifier" SYMBOL "(:features" FEATURE* ")"
//                 "(:expression" "(or" CLAUSE* ")" ")" ")"
//   SYMBOL     := "(:symbol" NAME? ")"
//   FEATURE    := "(:boolean" SYMBOL "(:expression" UNS_BOOLEAN ")" ")"
//   CLAUSE     := "(and" LITERAL* ")"
//   LITERAL    := NAME | "(not" NAME ")"
// where NAME is a bare word or a quoted name and UNS_BOOLEAN an Uns boolean
// constructor.
// Layout-free, with the lexer's comments. Features are declared once by
// symbol; literals name declared features.

#include "kr/uns/parse.hpp"
#include "qel/formalism/repository.hpp"

#include <string_view>

namespace talvo::kr::uns::dl
{

/// Reads `description` and interns it into `repository` (see
/// `parse_classifier`), predicate and object names resolving in
/// `domain_layer`. Throws `std::invalid_argument` (`check_formalism_layer`)
/// when that layer is neither the constructor repository's formalism layer
/// nor one of its parents; `InvalidExpressionError` for a feature expression
/// that is no boolean; `ParseError` for malformed
/// text (a symbol that is no valid UTF-8 and a constructor nested deeper
/// than `dl::depth_cap` included);
/// `UndefinedSymbolError` for a literal naming no declared feature or a name
/// the domain lacks; `DuplicateDefinitionError` for two features with one
/// symbol; `ArityMismatchError` for constructors with the wrong number of
/// arguments or predicates of the wrong arity. Errors name the feature
/// ("while parsing feature <symbol>") or the clause ("while parsing clause
/// <n>", from 1) they are in. A failed call interns nothing.
ClassifierView intern_classifier(std::string_view description, const qel::formalism::Repository& domain_layer, Repository& repository);

}
