#pragma once

#include "foundation/tree_release.hpp"
#include "qel/pddl_error.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::pddl
{
/// One node of a PDDL text: a symbol (lower-cased, as PDDL ignores case) or a
/// parenthesized list, with the position of its first character. Moved, never
/// copied; a tree is destroyed in the same stack at any depth.
struct SExpr
{
    bool is_list = false;
    std::string symbol;
    std::vector<SExpr> items;
    std::uint32_t line = 1;
    std::uint32_t column = 1;

    SExpr() = default;
    SExpr(SExpr&&) noexcept = default;
    SExpr& operator=(SExpr&&) noexcept = default;
    ~SExpr() { zub::release_subtrees<&SExpr::items>(items); }

    bool is_symbol() const { return !is_list; }
    bool is_symbol(std::string_view text) const { return !is_list && symbol == text; }
    /// A list whose first item is the given keyword, such as "(and ...)".
    bool is_form(std::string_view keyword) const { return is_list && !items.empty() && items.front().is_symbol(keyword); }
};

/// Where diagnostics point: the file path, or a name such as "<domain text>".
struct Source
{
    std::string name;

    [[noreturn]] void fail(const SExpr& at, const std::string& message) const;
    [[noreturn]] void fail(std::uint32_t line, std::uint32_t column, const std::string& message) const;
};

/// Reads exactly one top-level list; comments start with ';'.
SExpr read_sexpr(std::string_view text, const Source& source);
}
