#pragma once

// The reader of constructor expressions, shared by every text language of
// the kr library: `CTOR := "(" KEYWORD ARG* ")"`, the arguments as the
// keyword's form in the language's keyword table says. It is the inverse of
// the printed text form and keeps names as text; resolving them is the
// interner's. Holds no state beyond one read.

#include "foundation/stack_room.hpp"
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
/// in larger forms call `read` where a constructor's "(" comes next. Made and
/// used on one thread: it reads the room of that thread's stack.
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

    /// One constructor, from its "(" to its ")", that nests at most
    /// `dl::depth_cap` constructors, itself included; whatever form of the
    /// language encloses it does not count. Throws the errors of
    /// `reader/errors.hpp`, `dl::throw_too_deep` and, where the thread's stack
    /// has too little room left for the constructor,
    /// `dl::throw_too_deep_for_stack`, with their locations.
    ast::Constructor read();

    /// A constructor after its "(", or without parentheses: `keyword` and its
    /// arguments up to the next ")" or, when `stop_word` is given, up to a
    /// bare `stop_word`; either is left unread. `start` is where the
    /// constructor begins, `open` where the "(" that the ")" closes stands,
    /// reported when the text ends first. Counts against the cap as `read`.
    ast::Constructor read_body(Token&& keyword, SourceLocation start, SourceLocation open, std::string_view stop_word = {});

    /// Whether `word` can name a non-terminal: a bare word that is neither a
    /// keyword nor the alternative separator.
    bool names_non_terminal(std::string_view word) const;

private:
    void read_into(ast::Constructor& constructor);
    void read_body_into(ast::Constructor& constructor, Token&& keyword, SourceLocation start, SourceLocation open, std::string_view stop_word);
    /// The arguments of `constructor` (its keyword read, `depth` the number
    /// of constructors it nests in, itself included) up to its ")" or
    /// `stop_word`, left unread: the one function that recurses.
    void read_arguments(ast::Constructor& constructor, SourceLocation open, std::uint32_t depth, std::string_view stop_word);
    /// The "(" and keyword of a constructor at `depth` into `constructor`:
    /// where the "(" stands. Refuses a constructor too deep for the cap or
    /// for the thread's stack.
    [[gnu::noinline]] SourceLocation open_constructor(ast::Constructor& constructor, std::uint32_t depth);
    /// Checks that `keyword` has forms and makes it `constructor`'s, which starts at `start`.
    [[gnu::noinline]] void start_constructor(ast::Constructor& constructor, Token&& keyword, SourceLocation start);
    /// A new child constructor argument of `parent` at `location`, to be read into.
    [[gnu::noinline]] static ast::Constructor& add_child(ast::Constructor& parent, SourceLocation location);
    /// A name argument of `parent`: the next token.
    [[gnu::noinline]] void read_name_argument(ast::Constructor& parent);
    /// Checks the arguments of a constructor read against its keyword's forms.
    [[gnu::noinline]] void check_arguments(ast::Constructor& constructor);
    void check_slot(const ast::Constructor& parent, ast::Argument& argument, Slot slot);

    const KeywordTable& m_table;
    Lexer& m_lexer;
    Trail& m_trail;
    ChildNames m_child_names;
    zub::StackRoom m_stack_room;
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
