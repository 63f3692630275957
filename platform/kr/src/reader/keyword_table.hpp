#pragma once

#include "reader/ast.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::kr::reader
{

/// What one argument position of a form takes.
enum class Slot : std::uint8_t
{
    Concept,        ///< a child constructor of that category
    Role,
    Boolean,
    Numerical,
    ConceptOrRole,  ///< a child concept or role
    Name,           ///< a bare word or a quoted name
    Names,          ///< any number of names; last
    Number,         ///< an unsigned decimal up to 4294967295
    Truth,          ///< "true" or "false"
    OptionalTruth,  ///< "true", "false" or nothing (true); last
};

/// The slot of a child of the category.
constexpr Slot child_slot(Category category) noexcept
{
    switch (category)
    {
        case Category::Concept:
            return Slot::Concept;
        case Category::Role:
            return Slot::Role;
        case Category::Boolean:
            return Slot::Boolean;
        case Category::Numerical:
            return Slot::Numerical;
    }
    return Slot::Concept;
}

/// One way to write a constructor: its keyword, the category of what it
/// makes, and the slots of its arguments.
struct Form
{
    std::string keyword;
    Category category;
    std::vector<Slot> slots;

    /// Whether the form takes `count` arguments.
    bool accepts(std::size_t count) const noexcept;
};

/// The constructor forms of one language. A keyword may have several forms;
/// those taking the same number of arguments must have the same slots (they
/// differ in what the names resolve to).
class KeywordTable
{
public:
    void add(Form form);

    /// The forms of `keyword`, in the order added; empty for an unknown one.
    std::span<const Form> forms(std::string_view keyword) const;

    /// The first form of `keyword` that takes `count` arguments, if any.
    const Form* find(std::string_view keyword, std::size_t count) const;

    /// The argument counts the forms of `keyword` take, for messages: "2
    /// arguments", "1 or 2 arguments", "at least 1 argument".
    std::string describe_counts(std::string_view keyword) const;

private:
    std::map<std::string, std::vector<Form>, std::less<>> m_forms;
};

}
