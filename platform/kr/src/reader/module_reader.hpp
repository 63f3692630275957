#pragma once

// The reader of modules and module programs, the inverse of their printed
// text form, layout-free, with the lexer's comments:
//   PROGRAM := "(:program" "(:entry" NAME ")" MODULE* ")"
//   MODULE  := "(:module" "(:symbol" NAME ")" "(:arguments" DECL* ")"
//              "(:registers" DECL* ")" "(:entry" NAME ")" "(:memory" NAME* ")"
//              "(:features" FEATURE* ")" "(:rules" GROUP* ")" ")"
//   DECL    := "(:" CATEGORY NAME ")"       CATEGORY := concept | role | boolean | numerical
//   FEATURE := "(:" CATEGORY "(:symbol" NAME ")" "(:expression" CTOR ")" ")"
//   GROUP   := "(:rule" "(:symbol" NAME ")" "(:expression" "(:source-memory" NAME ")"
//              "(:target-memory" NAME ")" BODY+ ")" ")"
//   BODY    := "(:load" CONDS FEAT REG EFFS? ")" | "(:choose" CONDS FEAT REG EFFS? ")"
//            | "(:sketch" CONDS EFFS ")"
//            | "(:do" CONDS "(:action" QUOTED ")" "(:arguments" NAME* ")" EFFS ")"
//            | "(:call" CONDS "(:callee" NAME ")" "(:arguments" NAME* ")" ")"
//   FEAT    := "(:concept" NAME ")" | "(:role" NAME ")"
//   REG     := "(:register" FEAT ")"
//   CONDS   := "(:conditions" ATOM* ")"      EFFS := "(:effects" ATOM* ")"
// NAME is a bare word or a quoted name; where one name stands alone before a
// ")" it may be left out (the empty name), as the printer writes an empty
// name. Atoms are those of the sketch language. A feature's expression nests
// at most `dl::depth_cap` constructors, as in every text language; the forms
// around it do not count. Names are kept as text and categories as written:
// resolving and checking them is the interner's.

#include "reader/ast.hpp"
#include "reader/forms.hpp"
#include "reader/keyword_table.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::kr::reader::ast
{

/// An argument or register declaration.
struct ModuleDeclaration
{
    Category category;
    Name name;
};

/// A feature: its kind, its symbol and its expression, which the reader has
/// not checked against the kind.
struct ModuleFeature
{
    Category kind;
    Name symbol;
    SourceLocation location;
    Constructor expression;
};

enum class BodyKind : std::uint8_t
{
    Load,
    Choose,
    Sketch,
    Do,
    Call,
};

/// One rule body. Load and choose bodies name a feature and a register, each
/// with the category written before it; do bodies an action and concept
/// features; call bodies a callee and features of any kind.
struct RuleBody
{
    BodyKind kind;
    SourceLocation location;
    std::vector<Atom> conditions;
    std::vector<Atom> effects;
    Category feature_category = Category::Concept;
    Name feature;
    Category register_category = Category::Concept;
    Name reg;
    Name action;
    Name callee;
    std::vector<Name> arguments;
};

/// A rule group: its symbol, its source and target memory states and its
/// bodies in text order (at least one).
struct RuleGroup
{
    Name symbol;
    SourceLocation location;
    Name source;
    Name target;
    std::vector<RuleBody> bodies;
};

/// A module; every list in text order.
struct Module
{
    Name symbol;
    SourceLocation location;
    std::vector<ModuleDeclaration> arguments;
    std::vector<ModuleDeclaration> registers;
    Name entry;
    std::vector<Name> memory_states;
    std::vector<ModuleFeature> features;
    std::vector<RuleGroup> groups;
};

/// A module program: its entry module's name and its modules in text order.
struct ModuleProgram
{
    Name entry;
    SourceLocation location;
    std::vector<Module> modules;
};

}

namespace talvo::kr::reader
{

/// Reads a whole module text. Throws `ParseError` for malformed text (an
/// unknown or misplaced section, an unknown atom word, an action name that is
/// not quoted, a name that is no valid UTF-8 included) and the constructor
/// reader's errors for the expressions (one that nests more than
/// `dl::depth_cap` constructors among them).
ast::Module read_module(std::string_view text, const KeywordTable& table);

/// Reads a whole module program text, with the errors of `read_module`.
ast::ModuleProgram read_module_program(std::string_view text, const KeywordTable& table);

}
