/*
 * Builds the syntax tree of constructors and checks it against the keyword table. read_arguments
 * collects the arguments of one constructor, descending into nested ones, and then calls
 * check_arguments, so children are checked before their parent and their categories are known by
 * then. Words are first stored as plain names; check_slot later turns them into numbers, truth
 * values or non-terminals according to the slot. Lexer and trail are shared with the caller, who
 * goes on reading where a constructor ends.
 */
#include "reader/reader.hpp"

#include "kr/name_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace talvo::kr::reader
{

namespace
{
// Gives nullopt for ConceptOrRole too, since no single category describes it; check_slot tests for
// that slot separately.
std::optional<Category> child_category(Slot slot) noexcept
{
    switch (slot)
    {
        case Slot::Concept:
            return Category::Concept;
        case Slot::Role:
            return Category::Role;
        case Slot::Boolean:
            return Category::Boolean;
        case Slot::Numerical:
            return Category::Numerical;
        default:
            return std::nullopt;
    }
}

std::string_view describe(Slot slot) noexcept
{
    switch (slot)
    {
        case Slot::Concept:
        case Slot::Role:
        case Slot::Boolean:
        case Slot::Numerical:
            // The optional holds a value here, as these four slots are the ones child_category
            // maps.
            return describe(*child_category(slot));
        case Slot::ConceptOrRole:
            return "a concept or a role";
        case Slot::Name:
        case Slot::Names:
            return "a name";
        case Slot::Number:
            return "a number";
        case Slot::Truth:
        case Slot::OptionalTruth:
            return "true or false";
    }
    return "an argument";
}
}

ast::Constructor ConstructorReader::read()
{
    ast::Constructor constructor;
    read_into(constructor);
    return constructor;
}

// For callers that have already consumed the keyword. The closing parenthesis or the stop word is
// left unread for them, whereas read() consumes its own parenthesis. Errors about a missing
// parenthesis point at `open`, and the node records `start` as its location.
ast::Constructor ConstructorReader::read_body(Token&& keyword, SourceLocation start, SourceLocation open, std::string_view stop_word)
{
    ast::Constructor constructor;
    read_body_into(constructor, std::move(keyword), start, open, stop_word);
    return constructor;
}

// The recursion along a text's nesting runs through `read_arguments` alone,
// each child read in place into its node on the heap; what a level does
// besides (its "(" and keyword, names, slots, errors) is out of line, so that
// a level takes little stack.
void ConstructorReader::read_into(ast::Constructor& constructor)
{
    const SourceLocation open = open_constructor(constructor, 1);
    read_arguments(constructor, open, 1, {});
    // Without a stop word read_arguments returns only with a closing parenthesis peeked; this
    // consumes it.
    m_lexer.next();
}

void ConstructorReader::read_body_into(ast::Constructor& constructor, Token&& keyword, SourceLocation start, SourceLocation open, std::string_view stop_word)
{
    start_constructor(constructor, std::move(keyword), start);
    read_arguments(constructor, open, 1, stop_word);
}

// Reads the parenthesis and keyword of one constructor and returns where it opened. The outermost
// constructor has depth 1, and one exactly at the cap is still accepted.
SourceLocation ConstructorReader::open_constructor(ast::Constructor& constructor, std::uint32_t depth)
{
    const SourceLocation open = read_open(m_lexer, m_trail, "a constructor").location;
    if (depth > dl::depth_cap)
    {
        dl::throw_too_deep(open, m_trail.notes());
    }
    // The depth cap alone does not tell how much stack the caller has left, so this is tested at
    // each level before descending further.
    if (m_stack_room.is_short())
    {
        dl::throw_too_deep_for_stack(open, m_trail.notes());
    }

    Token keyword = m_lexer.next();
    // Reported apart from other wrong tokens, so that the error points at the parenthesis left
    // open and not at the end of the text.
    if (keyword.kind == TokenKind::End)
    {
        throw_unclosed_parenthesis(open, m_trail);
    }
    // Constructor keywords are bare words: a quoted name or a word with a leading colon is
    // refused.
    if (keyword.kind != TokenKind::Word)
    {
        throw_unexpected_token("a keyword", describe(keyword), keyword.location, m_trail);
    }
    start_constructor(constructor, std::move(keyword), open);
    return open;
}

void ConstructorReader::start_constructor(ast::Constructor& constructor, Token&& keyword, SourceLocation start)
{
    if (m_table.forms(keyword.text).empty())
    {
        throw_unknown_keyword(keyword.text, keyword.location, m_trail);
    }
    constructor.keyword = std::move(keyword.text);
    // A provisional value; check_arguments sets the real category once the number of arguments has
    // picked a form.
    constructor.category = Category::Concept;
    constructor.location = start;
}

void ConstructorReader::read_arguments(ast::Constructor& constructor, SourceLocation open, std::uint32_t depth, std::string_view stop_word)
{
    const TrailGuard guard(m_trail, "constructor", constructor.keyword, constructor.location);
    while (true)
    {
        // The reference is into the lexer's buffer, so its location is used below before
        // open_constructor reads on.
        const Token& next = m_lexer.peek();
        // Stops without consuming. The stop word counts only as a bare word; quoted, it is an
        // ordinary argument.
        if (next.kind == TokenKind::RightParenthesis || (!stop_word.empty() && next.kind == TokenKind::Word && next.text == stop_word))
        {
            break;
        }
        if (next.kind == TokenKind::End)
        {
            throw_unclosed_parenthesis(open, m_trail);
        }
        if (next.kind == TokenKind::LeftParenthesis)
        {
            ast::Constructor& child = add_child(constructor, next.location);
            const SourceLocation child_open = open_constructor(child, depth + 1);
            // The empty stop word limits the stop to the outermost level: inside nested
            // parentheses the same word is read as an argument.
            read_arguments(child, child_open, depth + 1, {});
            m_lexer.next();
        }
        else
        {
            read_name_argument(constructor);
        }
    }
    // Runs after the whole list is read, because the form is chosen by the argument count.
    check_arguments(constructor);
}

// A word is free to name a non-terminal if it is neither the separator of alternatives nor a
// keyword of the table.
bool ConstructorReader::names_non_terminal(std::string_view word) const { return word != alternative_separator && m_table.forms(word).empty(); }

ast::Constructor& ConstructorReader::add_child(ast::Constructor& parent, SourceLocation location)
{
    // The child sits behind a unique_ptr, so the returned reference stays valid even when the
    // vector of arguments grows and moves its elements.
    auto& argument = parent.arguments.emplace_back(ast::Argument { ast::Argument::Kind::Constructor, location, std::make_unique<ast::Constructor>() });
    return *argument.constructor;
}

void ConstructorReader::read_name_argument(ast::Constructor& parent)
{
    // The caller has dealt with parentheses and the end, which leaves keywords, words and quoted
    // names. The quoted flag is kept because a quoted "12" or "true" must not pass as a number or
    // truth value later.
    Token token = m_lexer.next();
    if (token.kind == TokenKind::Keyword)
    {
        throw_unexpected_token("an argument", describe(token), token.location, m_trail);
    }
    // Words stay names until their slot tells what they are.
    parent.arguments.push_back({ ast::Argument::Kind::Name, token.location, nullptr, std::move(token.text), 0, false, token.kind == TokenKind::Quoted });
}

void ConstructorReader::check_arguments(ast::Constructor& constructor)
{
    // One keyword may have several forms; the argument count decides between them, and a count
    // without a form is an error that lists the possible ones.
    const Form* form = m_table.find(constructor.keyword, constructor.arguments.size());
    if (form == nullptr)
    {
        throw_argument_count(constructor.keyword, m_table.describe_counts(constructor.keyword), constructor.arguments.size(), constructor.location, m_trail);
    }
    constructor.category = form->category;
    for (std::size_t i = 0; i < constructor.arguments.size(); ++i)
    {
        // The last slot repeats for surplus arguments: with two slots and four arguments the slots
        // used are 0, 1, 1, 1. Without arguments the loop is not entered, so size() - 1 is not
        // computed on an empty list.
        check_slot(constructor, constructor.arguments[i], form->slots[std::min(i, form->slots.size() - 1)]);
    }
}

// Checks one argument against its slot and converts it in place; a name becomes a non-terminal,
// number or truth value here.
void ConstructorReader::check_slot(const ast::Constructor& parent, ast::Argument& argument, Slot slot)
{
    const bool quoted = argument.quoted;
    // Describes the argument as it was written: a constructor by its category, a quoted name in
    // double quotes, a word in single quotes.
    const auto refuse = [&]
    {
        const std::string found = argument.kind == ast::Argument::Kind::Constructor ? std::string(reader::describe(argument.constructor->category))
                                  : quoted                                           ? shown_quoted_name(argument.name)
                                                                                     : fmt::format("'{}'", shown_name(argument.name));
        throw_unexpected_token(describe(slot), found, argument.location, m_trail);
    };

    if (const auto category = child_category(slot); category || slot == Slot::ConceptOrRole)
    {
        // A bare name in a constructor place is accepted only in the NonTerminals mode; otherwise,
        // and if it is quoted or a keyword, it falls through to the refusal below.
        if (m_child_names == ChildNames::NonTerminals && argument.kind == ast::Argument::Kind::Name && !quoted && names_non_terminal(argument.name))
        {
            if (!is_valid_utf8(argument.name))
            {
                throw_name_not_utf8(fmt::format("'{}'", shown_name(argument.name)), argument.location, m_trail);
            }
            // The category of a non-terminal in a concept-or-role place is
            // known only from the rest of the grammar.
            argument.kind = ast::Argument::Kind::NonTerminal;
            argument.category = category;
            return;
        }
        if (argument.kind != ast::Argument::Kind::Constructor)
        {
            refuse();
        }
        // Already settled, since the child ran its own check_arguments before the parent's list
        // ended.
        const Category found = argument.constructor->category;
        const bool fits = category ? found == *category : (found == Category::Concept || found == Category::Role);
        if (!fits)
        {
            throw_wrong_category(parent.keyword, describe(slot), reader::describe(found), argument.location, m_trail);
        }
        return;
    }
    // The remaining slots take text, so a nested constructor cannot fill them.
    if (argument.kind == ast::Argument::Kind::Constructor)
    {
        refuse();
    }
    switch (slot)
    {
        case Slot::Name:
        case Slot::Names:
            return;
        case Slot::Number:
        {
            const auto& text = argument.name;
            std::uint32_t value = 0;
            // The whole text must be used up: "12a" stops at the a, "-1" does not parse as
            // unsigned, and 4294967296 is out of range. Leading zeros pass, so "007" is 7.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (quoted || error != std::errc {} || end != text.data() + text.size())
            {
                throw_malformed_number(text, argument.location, m_trail);
            }
            argument.kind = ast::Argument::Kind::Number;
            argument.number = value;
            argument.name.clear();
            return;
        }
        case Slot::Truth:
        case Slot::OptionalTruth:
            if (quoted || (argument.name != "true" && argument.name != "false"))
            {
                throw_malformed_truth_value(argument.name, argument.location, m_trail);
            }
            argument.kind = ast::Argument::Kind::Truth;
            // Must come before the clear, which empties the text it compares.
            argument.truth = argument.name == "true";
            argument.name.clear();
            return;
        default:
            refuse();
    }
}

ast::Constructor read_constructor(std::string_view text, const KeywordTable& table)
{
    Trail trail;
    Lexer lexer(text, trail);
    ConstructorReader reader(table, lexer, trail);
    // The lexer and the trail outlive the reader that works on them, and the lexer then serves the
    // check for leftover text.
    ast::Constructor constructor = reader.read();
    read_end(lexer, trail);
    return constructor;
}

// Consumes one token and returns it if it opens a form. The other cases throw, with an early end
// and a stray closing parenthesis told apart from any other token.
Token read_open(Lexer& lexer, const Trail& trail, std::string_view expected)
{
    Token open = lexer.next();
    if (open.kind == TokenKind::LeftParenthesis)
    {
        return open;
    }
    if (open.kind == TokenKind::End)
    {
        throw_unexpected_end(expected, open.location, trail);
    }
    if (open.kind == TokenKind::RightParenthesis)
    {
        throw_unopened_parenthesis(open.location, trail);
    }
    throw_unexpected_token(expected, describe(open), open.location, trail);
}

void read_end(Lexer& lexer, const Trail& trail)
{
    // Peeks, so nothing is consumed. For "(a) )" the surplus parenthesis gets its own error, and
    // other leftovers are reported as trailing text.
    const Token& rest = lexer.peek();
    if (rest.kind == TokenKind::RightParenthesis)
    {
        throw_unopened_parenthesis(rest.location, trail);
    }
    if (rest.kind != TokenKind::End)
    {
        throw_trailing_text(describe(rest), rest.location, trail);
    }
}

}
