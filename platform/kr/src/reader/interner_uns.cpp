#include "reader/interner_definitions.hpp"

namespace talvo::kr::dl
{

template class ConstructorInterner<UnsFamilyTag>;
template CategoryView<UnsFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<UnsFamilyTag>&, const qel::formalism::Repository&);
template CategoryView<UnsFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<UnsFamilyTag>&);

}
