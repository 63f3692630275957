/*
 * Keeps the constructor forms by keyword, picks the one that fits an argument count, and words
 * categories and counts for messages. Form::accepts and describe_counts each interpret a trailing
 * Names or OptionalTruth slot, so a change to one must be matched in the other.
 */
#include "reader/keyword_table.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace talvo::kr::reader
{

std::string_view describe(Category category) noexcept
{
    switch (category)
    {
        case Category::Concept:
            return "a concept";
        case Category::Role:
            return "a role";
        case Category::Boolean:
            return "a boolean";
        case Category::Numerical:
            return "a numerical";
    }
    // Reached only by a value outside the enumerators.
    return "a constructor";
}

std::string_view noun(Category category) noexcept
{
    // Cuts the leading "a ", so "a role" becomes "role"; every text in describe must keep that
    // two-character article.
    return describe(category).substr(2);
}

bool Form::accepts(std::size_t count) const noexcept
{
    if (!slots.empty() && slots.back() == Slot::Names)
    {
        // The names may be absent: slots Concept, Names accept one argument or more.
        return count >= slots.size() - 1;
    }
    if (!slots.empty() && slots.back() == Slot::OptionalTruth)
    {
        return count == slots.size() || count == slots.size() - 1;
    }
    return count == slots.size();
}

void KeywordTable::add(Form form)
{
    auto& forms = m_forms[form.keyword];
    forms.push_back(std::move(form));
}

std::span<const Form> KeywordTable::forms(std::string_view keyword) const
{
    const auto it = m_forms.find(keyword);
    if (it == m_forms.end())
    {
        return {};
    }
    // The span views the stored vector, so a later add for the same keyword can invalidate it.
    return it->second;
}

const Form* KeywordTable::find(std::string_view keyword, std::size_t count) const
{
    for (const auto& form : forms(keyword))
    {
        if (form.accepts(count))
        {
            return &form;
        }
    }
    return nullptr;
}

std::string KeywordTable::describe_counts(std::string_view keyword) const
{
    std::set<std::size_t> counts;
    std::optional<std::size_t> at_least;
    for (const auto& form : forms(keyword))
    {
        const std::size_t fixed = form.slots.size();
        if (!form.slots.empty() && form.slots.back() == Slot::Names)
        {
            // With several open-ended forms, the smallest minimum wins.
            at_least = std::min(at_least.value_or(fixed - 1), fixed - 1);
            continue;
        }
        counts.insert(fixed);
        if (!form.slots.empty() && form.slots.back() == Slot::OptionalTruth)
        {
            counts.insert(fixed - 1);
        }
    }
    const auto plural = [](std::size_t n) { return n == 1 ? "argument" : "arguments"; };
    if (at_least)
    {
        return fmt::format("at least {} {}", *at_least, plural(*at_least));
    }
    std::vector<std::string> numbers;
    for (const auto count : counts)
    {
        numbers.push_back(fmt::to_string(count));
    }
    // The set is sorted, so its last element is the largest count and decides the plural.
    const std::size_t last = counts.empty() ? 0 : *counts.rbegin();
    return fmt::format("{} {}", fmt::join(numbers, " or "), plural(last));
}

}
