#pragma once

// What the reader makes of a constructor text before anything is resolved:
// keywords with their arguments, names kept as text. A tree is freed by
// recursion along its children, one small frame per level (a third of a
// level of the reader's), from no deeper a frame than the one that read it:
// a tree that the reader built on a thread's stack is freed there as well.

#include "foundation/diagnostics.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::kr::reader
{

using zub::diagnostics::SourceLocation;

/// The four constructor categories.
enum class Category : std::uint8_t
{
    Concept,
    Role,
    Boolean,
    Numerical,
};

/// "a concept", "a role", "a boolean", "a numerical".
std::string_view describe(Category category) noexcept;

/// "concept", "role", "boolean", "numerical".
std::string_view noun(Category category) noexcept;

namespace ast
{
struct Constructor;

/// One argument after a keyword: a child constructor, a name (predicate,
/// object or declaration, quoted or bare in the text), a number, a truth
/// value, or, in grammars, a non-terminal where a child goes.
struct Argument
{
    enum class Kind : std::uint8_t
    {
        Constructor,
        Name,
        Number,
        Truth,
        NonTerminal,
    };

    Kind kind;
    SourceLocation location;
    std::unique_ptr<Constructor> constructor;  ///< Constructor
    std::string name;                          ///< Name, NonTerminal
    std::uint32_t number = 0;                  ///< Number
    bool truth = false;                        ///< Truth
    bool quoted = false;                       ///< Name: written as a quoted name
    std::optional<Category> category {};       ///< NonTerminal: its category, once known
};

/// A keyword, the category its form gives the constructor, and the arguments
/// in text order, each checked against its form's slot.
struct Constructor
{
    std::string keyword;
    Category category;
    SourceLocation location;
    std::vector<Argument> arguments;
};

/// A grammar rule: its non-terminal and its alternatives in text order, each
/// a constructor or a non-terminal (arguments of those two kinds).
struct Rule
{
    std::string non_terminal;
    SourceLocation location;
    std::vector<Argument> alternatives;
};

/// A grammar: its rules in text order.
struct Grammar
{
    std::vector<Rule> rules;
};
}

}
