#pragma once

// The reader of feature grammars, the inverse of their printed text form:
//   GRAMMAR := "(" RULE* ")"
//   RULE    := "(" NAME "(" [ALT ("or" ALT)*] ")" ")"
//   ALT     := NAME | BODY | "(" BODY ")"
// where BODY is a constructor's keyword and arguments without parentheses,
// and a bare NAME may stand wherever a child constructor goes. A NAME is a
// non-terminal: a bare word that is neither a keyword nor "or". Layout-free,
// with the lexer's comments and quoted names. Categories are not written;
// the interner infers them.

#include "reader/ast.hpp"
#include "reader/keyword_table.hpp"

#include <string_view>

namespace talvo::kr::reader
{

/// Reads a whole grammar text. Throws `ParseError` for malformed text (a
/// nesting deeper than `dl::depth_cap` included), `ArityMismatchError` for a
/// constructor with the wrong number of arguments, `InvalidExpressionError`
/// for a child of the wrong category, and `DuplicateDefinitionError` for a
/// non-terminal with a second rule.
ast::Grammar read_grammar(std::string_view text, const KeywordTable& table);

}
