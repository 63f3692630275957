#include "reader/interner_definitions.hpp"

namespace talvo::kr::dl
{

template class ConstructorInterner<BaseFamilyTag>;
template CategoryView<BaseFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<BaseFamilyTag>&, const qel::formalism::Repository&);
template CategoryView<BaseFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<BaseFamilyTag>&);
template CategoryView<BaseFamilyTag> parse_constructor(std::string_view,
                                                       BasicConstructorRepository<BaseFamilyTag>&,
                                                       const qel::formalism::Repository&,
                                                       const DeclarationScope<BaseFamilyTag>&);

}
