/*
 * Builds the fixed messages of policy record failures and throws them as typed errors. Each public
 * thrower formats one sentence, passing the names of records through `shown_name` and inserting
 * category and kind words as given, then hands it to the local `raise`, which chooses nothing
 * itself but wraps text, location and notes into a diagnostic. The functions keep no state and
 * none of them returns.
 */
#include "kr/ps/record_errors.hpp"

#include "kr/name_text.hpp"
#include "kr/semantic_error.hpp"

#include <fmt/format.h>

namespace talvo::kr::ps
{

namespace
{
// `Error` cannot be deduced, so each caller names it; the defaults serve the throwers that have no
// location or notes to give.
template<typename Error>
[[noreturn]] void raise(std::string message, zub::diagnostics::Location location = {}, DiagnosticNotes notes = {})
{
    // `message` is passed without a move because the throw below still reads it; `notes` is not
    // needed again and is moved.
    zub::diagnostics::Diagnostic diagnostic { message, location, std::move(notes) };
    throw Error(message, std::move(diagnostic));
}

/// "Concept" for "concept".
std::string capitalised(std::string_view word)
{
    std::string text(word);
    // The empty test must come first, since `front()` on an empty string is undefined. Only ASCII
    // 'a' to 'z' change, whatever the locale.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
    {
        // For "concept", 'c' gives 99 - 97 + 65 = 67, which is 'C'; the sum is an `int`, hence the
        // cast.
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    }
    return text;
}
}

void throw_too_many_registers(std::string_view category, std::uint32_t slots, zub::diagnostics::Location location, DiagnosticNotes notes)
{
    raise<InvalidExpressionError>(fmt::format("A module has at most {} {} registers.", slots, category), location, std::move(notes));
}

void throw_defined_twice(std::string_view what, std::string_view name, zub::diagnostics::Location location, DiagnosticNotes notes)
{
    raise<DuplicateDefinitionError>(fmt::format("{} '{}' is defined twice.", what, shown_name(name)), location, std::move(notes));
}

void throw_shared_identifier(std::string_view declarations, std::string_view first, std::string_view second, std::string_view identifier, std::uint32_t value)
{
    raise<InvalidExpressionError>(fmt::format("{} '{}' and '{}' share {} {}.", declarations, shown_name(first), shown_name(second), identifier, value));
}

void throw_argument_out_of_place(std::string_view category, std::string_view name, std::size_t position, std::uint32_t identifier)
{
    // The category appears twice, capitalised to open the sentence and unchanged inside it: "role"
    // at position 1 with identifier 3 gives "Role argument ... role argument 1 but has identifier
    // 3".
    raise<InvalidExpressionError>(fmt::format("{} argument '{}' is the module's {} argument {} but has identifier {}: a call passes the arguments of each "
                                              "category in their order.",
                                              capitalised(category),
                                              shown_name(name),
                                              category,
                                              position,
                                              identifier));
}

void throw_not_the_declared(std::string_view owner, std::string_view what, std::string_view name)
{
    raise<InvalidExpressionError>(fmt::format("The {} names a {} '{}' other than the one it declares under that name.", owner, what, shown_name(name)));
}

void throw_group_variant_differs(std::string_view first,
                                 std::string_view first_source,
                                 std::string_view first_target,
                                 std::string_view symbol,
                                 std::string_view source,
                                 std::string_view target)
{
    // The differing variant is printed before the group's first one, the reverse of the parameter
    // order. All six are string views, so a swapped pair would still compile.
    raise<InvalidExpressionError>(fmt::format("Rule variant '{}' from '{}' to '{}' is grouped under '{}' from '{}' to '{}': a group prints the symbol and "
                                              "memory states of its first variant only.",
                                              shown_name(symbol),
                                              shown_name(source),
                                              shown_name(target),
                                              shown_name(first),
                                              shown_name(first_source),
                                              shown_name(first_target)));
}

}
