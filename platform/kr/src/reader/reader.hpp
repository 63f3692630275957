#pragma once

// The reader of constructor expressions, shared by every text language of
// the kr library: `CTOR := "(" KEYWORD ARG* ")"`, the arguments as the
// keyword's form in the language's keyword table says. It is the inverse of
// the printed text form and keeps names as text; resolving them is the
// interner's. Holds no state beyond one read.

#include "reader/ast.hpp"
#include "reader/errors.hpp"
#include "reader/keyword_table.hpp"
#include "reader/lexer.hpp"

#include <cstdint>
#include <string_view>

namespace talvo::kr::reader
{

/// The deepest nesting of constructors any reader accepts. Printing, measuring
/// and evaluating constructors recurse along their trees, so the cap keeps
/// them from exhausting the stack.
inline constexpr std::uint32_t depth_cap = 512;

/// Reads constructors from a token stream. Languages that embed constructors
/// in larger forms call `read` where a constructor's "(" comes next.
class ConstructorReader
{
public:
    ConstructorReader(const KeywordTable& table, Lexer& lexer, Trail& trail) noexcept : m_table(table), m_lexer(lexer), m_trail(trail) {}

    /// One constructor, from its "(" to its ")"; `depth` is the nesting of
    /// the constructor itself (1 for one that no other encloses). Throws the
    /// errors of `reader/errors.hpp` with their locations.
    ast::Constructor read(std::uint32_t depth = 1);

private:
    ast::Argument read_raw_argument(std::uint32_t depth);
    void check_slot(const ast::Constructor& parent, ast::Argument& argument, Slot slot);

    const KeywordTable& m_table;
    Lexer& m_lexer;
    Trail& m_trail;
};

/// Reads a text that holds exactly one constructor.
ast::Constructor read_constructor(std::string_view text, const KeywordTable& table);

}
