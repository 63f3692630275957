/*
 * Explicitly instantiates the interner, the keyword table builder and the constructor parsers for
 * ExtFamilyTag, so that other translation units can link against them without instantiating the
 * templates themselves.
 */
#include "reader/interner_definitions.hpp"

namespace talvo::kr::dl
{

template class ConstructorInterner<ExtFamilyTag>;
template reader::KeywordTable make_keyword_table<ExtFamilyTag>();
// The policy reader (ps/ext/parse.cpp) resolves register names through these.
template zub::Index<Register<ConceptTag>> ConstructorInterner<ExtFamilyTag>::find_declaration(std::string_view, reader::SourceLocation) const;
// A member template is not covered by instantiating its class, so each result type is listed; the
// return type alone selects RoleTag here.
template zub::Index<Register<RoleTag>> ConstructorInterner<ExtFamilyTag>::find_declaration(std::string_view, reader::SourceLocation) const;
template CategoryView<ExtFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<ExtFamilyTag>&, const qel::formalism::Repository&);
template CategoryView<ExtFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<ExtFamilyTag>&);
template CategoryView<ExtFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<ExtFamilyTag>&, const qel::formalism::Repository&,
                                                      const DeclarationScope<ExtFamilyTag>&);

}
