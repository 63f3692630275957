#pragma once

// The reader of policy sketches, the inverse of their printed text form:
//   SKETCH  := "(:sketch" "(:features" FEATURE* ")" "(:rules" RULE* ")" ")"
//   FEATURE := "(:boolean" | "(:numerical"  "(:symbol" SYM? ")" "(:expression" CTOR ")" ")"
//   RULE    := "(:rule" "(:symbol" SYM? ")"
//              "(:expression" "(:conditions" ATOM* ")" "(:effects" ATOM* ")" ")" ")"
//   ATOM    := "(" KEYWORD SYM? ")"
// SYM is one bare word or quoted name; without it the symbol is empty. Condition keywords
// are "positive", "negative", "equal_zero", "greater_zero"; effect keywords
// "positive", "negative", "unchanged", "increases", "decreases". Layout-free,
// with the lexer's comments. Symbols are kept as text: resolving them is the
// interner's.

#include "reader/ast.hpp"
#include "reader/forms.hpp"
#include "reader/keyword_table.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace talvo::kr::reader::ast
{

/// A feature: its kind (`Category::Boolean` or `Category::Numerical`), its
/// symbol and its expression, which the reader has not checked against the
/// kind.
struct SketchFeature
{
    Category kind;
    std::string symbol;
    SourceLocation location;
    Constructor expression;
};

/// A condition or effect: its keyword and the symbol of the feature it
/// names, with the location of that symbol (of the keyword when there is
/// none).
using SketchAtom = Atom;

struct SketchRule
{
    std::string symbol;
    SourceLocation location;
    std::vector<SketchAtom> conditions;
    std::vector<SketchAtom> effects;
};

/// Features and rules in text order.
struct Sketch
{
    std::vector<SketchFeature> features;
    std::vector<SketchRule> rules;
};

}

namespace talvo::kr::reader
{

/// Reads a whole sketch text. Throws `ParseError` for malformed text (an
/// unknown form or atom keyword, a symbol that is no valid UTF-8, a nesting
/// deeper than `dl::depth_cap` included) and the constructor reader's errors
/// for the expressions.
ast::Sketch read_sketch(std::string_view text, const KeywordTable& table);

}
