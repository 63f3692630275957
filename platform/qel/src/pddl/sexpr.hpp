#pragma once

#include "qel/pddl_error.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::pddl
{
/// One node of a PDDL text: a symbol (lower-cased, as PDDL ignores case) or a
/// parenthesized list, with the position of its first character. Moved, never
/// copied. Its destructor recurses once per level of lists: a text's tree is
/// held by a `Document`, which destroys a deep one in the same stack.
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

    bool is_symbol() const { return !is_list; }
    bool is_symbol(std::string_view text) const { return !is_list && symbol == text; }
    /// A list whose first item is the given keyword, such as "(and ...)".
    bool is_form(std::string_view keyword) const { return is_list && !items.empty() && items.front().is_symbol(keyword); }
};

/// Destroys, from a list on the heap, every node below `lists` that lies
/// deeper than their items' items (see zub::release_subtrees): each of `lists`
/// is left with items that have none of their own. Out of line, in a unit of
/// its own (sexpr_release.cpp): the units that destroy trees compile a call,
/// and their inlining goes to their own code.
void release_deep_lists(std::vector<SExpr>& lists) noexcept;

/// A text's tree, as `read_sexpr` reads it: its top-level list, destroyed in
/// the same stack at any depth. A deep tree, whose lists nest more than
/// `released_in_place` levels (the top-level list counted), is released by
/// `release_deep_lists`; a shallower one, as the texts of planning tasks are,
/// by its nodes' own destructors, a level of the stack each, with no scan of
/// the tree before. Moved, never copied.
class Document
{
public:
    static constexpr std::size_t released_in_place = 32;

    /// The tree `root`, deep or not.
    Document(SExpr root, bool deep) : m_root(std::move(root)), m_deep(deep) {}
    Document(Document&&) noexcept = default;
    ~Document()
    {
        if (m_deep) [[unlikely]]
            release_deep_lists(m_root.items);
    }

    const SExpr& root() const { return m_root; }

private:
    SExpr m_root;
    bool m_deep;
};

/// Where diagnostics point: the file path, or a name such as "<domain text>".
struct Source
{
    std::string name;

    [[noreturn]] void fail(const SExpr& at, const std::string& message) const;
    [[noreturn]] void fail(std::uint32_t line, std::uint32_t column, const std::string& message) const;
};

/// Reads exactly one top-level list; comments start with ';'.
Document read_sexpr(std::string_view text, const Source& source);
}
