/*
 * Explicitly instantiates the interner, its parsers and its keyword table for UnsFamilyTag, so
 * that other translation units can link against them.
 */
#include "reader/interner_definitions.hpp"

#include <functional>

namespace talvo::kr::dl
{

template class ConstructorInterner<UnsFamilyTag>;
template CategoryView<UnsFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<UnsFamilyTag>&, const qel::formalism::Repository&);
template CategoryView<UnsFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<UnsFamilyTag>&);
// What the classifier reader reads and interns feature expressions with.
template reader::KeywordTable make_keyword_table<UnsFamilyTag>();
// Instantiating the class leaves out its member templates, so the boolean version is requested by
// name.
template zub::Index<Constructor<UnsFamilyTag, BooleanTag>> ConstructorInterner<UnsFamilyTag>::intern_category<BooleanTag>(const reader::ast::Constructor&);
template void ConstructorInterner<UnsFamilyTag>::dry_run(std::function<void()>&&);

}
