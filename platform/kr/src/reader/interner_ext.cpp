#include "reader/interner_definitions.hpp"

namespace talvo::kr::dl
{

template class ConstructorInterner<ExtFamilyTag>;
template CategoryView<ExtFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<ExtFamilyTag>&, const qel::formalism::Repository&);
template CategoryView<ExtFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<ExtFamilyTag>&);
template CategoryView<ExtFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<ExtFamilyTag>&, const qel::formalism::Repository&,
                                                      const DeclarationScope<ExtFamilyTag>&);

}
