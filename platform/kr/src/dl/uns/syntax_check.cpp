#include "kr/dl/uns/syntax_check.hpp"

#include "kr/dl/uns/kinds.hpp"
#include "reader/family_keywords.hpp"
#include "reader/reader.hpp"

namespace talvo::kr::dl::grammar::parser
{

namespace
{
/// Reads `description` as one constructor of family F and checks that it is
/// of category C: the category comes from the keyword's form, never from its
/// prefix ("n_eq" makes a boolean).
template<typename F, typename C>
ast::Constructor<F, C> read_category(const std::string& description)
{
    auto tree = std::make_shared<const reader::ast::Constructor>(reader::read_constructor(description, make_keyword_table<F>()));
    constexpr auto expected = reader_category_v<C>;
    if (tree->category != expected)
    {
        reader::throw_wrong_text_category(reader::describe(expected), reader::describe(tree->category), tree->keyword, tree->location);
    }
    return ast::Constructor<F, C>(std::move(tree));
}
}

template<typename F>
ast::Constructor<F, BooleanTag> parse_boolean_ast(const std::string& description)
{
    return read_category<F, BooleanTag>(description);
}

template<typename F>
ast::Constructor<F, NumericalTag> parse_numerical_ast(const std::string& description)
{
    return read_category<F, NumericalTag>(description);
}

template ast::Constructor<UnsFamilyTag, BooleanTag> parse_boolean_ast(const std::string&);
template ast::Constructor<UnsFamilyTag, NumericalTag> parse_numerical_ast(const std::string&);

}
