#pragma once

// The reader of constructor expressions, shared by every text language of
// the kr library: `CTOR := "(" KEYWORD ARG* ")"`, the arguments as the
// keyword's form in the language's keyword table says. It is the inverse of
// the printed text form and keeps names as text; resolving them is the
// interner's. Holds no state beyond one read.

#include "kr/dl/errors.hpp"
#include "reader/ast.hpp"
#include "reader/errors.hpp"
#include "reader/keyword_table.hpp"
#include "reader/lexer.hpp"

#include <cstdint>
#include <string_view>

namespace talvo::kr::reader
{

/// What a bare name where a child constructor goes reads as: refused, or (in
/// grammars) a non-terminal of the child's category.
enum class ChildNames : std::uint8_t
{
    Refused,
    NonTerminals,
};

/// The word that separates the alternatives of a grammar rule.
inline constexpr std::string_view alternative_separator = "or";

/// Reads constructors from a token stream. Languages that embed constructors
/// in larger forms call `read` where a constructor's "(" comes next.
class ConstructorReader
{
public:
    ConstructorReader(const KeywordTable& table, Lexer& lexer, Trail& trail, ChildNames child_names = ChildNames::Refused) noexcept :
        m_table(table),
        m_lexer(lexer),
        m_trail(trail),
        m_child_names(child_names)
    {
    }

    /// One constructor, from its "(" to its ")"; `depth` is the nesting of
    /// the constructor itself (1 for one that no other encloses), at most
    /// `dl::depth_cap`. Throws the errors of `reader/errors.hpp` and
    /// `dl::throw_too_deep` with their locations.
    ast::Constructor read(std::uint32_t depth = 1);

    /// A constructor after its "(", or without parentheses: `keyword` and its
    /// arguments up to the next ")" or, when `stop_word` is given, up to a
    /// bare `stop_word`; either is left unread. `start` is where the
    /// constructor begins, `open` where the "(" that the ")" closes stands,
    /// reported when the text ends first.
    ast::Constructor read_body(Token keyword, SourceLocation start, SourceLocation open, std::uint32_t depth, std::string_view stop_word = {});

    /// Whether `word` can name a non-terminal: a bare word that is neither a
    /// keyword nor the alternative separator.
    bool names_non_terminal(std::string_view word) const;

private:
    ast::Argument read_raw_argument(std::uint32_t depth);
    void check_slot(const ast::Constructor& parent, ast::Argument& argument, Slot slot);

    const KeywordTable& m_table;
    Lexer& m_lexer;
    Trail& m_trail;
    ChildNames m_child_names;
};

/// The "(" that begins `expected` (a thing named in messages: "a rule");
/// anything else throws `ParseError`.
Token read_open(Lexer& lexer, const Trail& trail, std::string_view expected);

/// Checks that the text ends after what was read: a ")" left over or any
/// other token throws `ParseError`.
void read_end(Lexer& lexer, const Trail& trail);

/// Reads a text that holds exactly one constructor.
ast::Constructor read_constructor(std::string_view text, const KeywordTable& table);

}
