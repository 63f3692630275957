#pragma once

// The syntax checks of Uns texts: a text read as a constructor of one
// category, without a domain and without a repository.

#include "kr/dl/category_tags.hpp"

#include <memory>
#include <string>
#include <utility>

namespace talvo::kr::reader::ast
{
struct Constructor;
}

namespace talvo::kr::dl::grammar::ast
{

/// A constructor of category C of family F as the kr library read it from a
/// text: keywords with their arguments, names kept as text, nothing resolved
/// or interned. Its tree belongs to the kr library's reader.
template<typename F, typename C>
class Constructor
{
public:
    explicit Constructor(std::shared_ptr<const reader::ast::Constructor> tree) noexcept : m_tree(std::move(tree)) {}

    const std::shared_ptr<const reader::ast::Constructor>& get_tree() const noexcept { return m_tree; }

private:
    std::shared_ptr<const reader::ast::Constructor> m_tree;
};

}

namespace talvo::kr::dl::grammar::parser
{

/// Made by the kr library. Reads `description` as one boolean constructor of
/// family F. With no domain at hand, names are kept as text and not checked:
/// a predicate no domain has passes. Throws `ParseError` for a malformed
/// text, `ArityMismatchError` for a wrong number of arguments and
/// `InvalidExpressionError` for a constructor of another category, at the top
/// or as a child.
template<typename F>
ast::Constructor<F, BooleanTag> parse_boolean_ast(const std::string& description);

/// Made by the kr library. The same for one numerical constructor.
template<typename F>
ast::Constructor<F, NumericalTag> parse_numerical_ast(const std::string& description);

}
