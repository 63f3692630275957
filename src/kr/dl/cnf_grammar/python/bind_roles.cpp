#include "kr/dl/cnf_grammar/python/bindings.hpp"
#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/cnf_grammar/text_form.hpp"
#include "kr/dl/python/constructor_binder.hpp"

namespace talvo::python
{

// The Index classes of the normal-form role kinds, then their Data classes, then
// their View classes, each in kind order. Children cross as non-terminals.
void bind_cnf_roles(nb::module_& m)
{
    using kr::BaseFamilyTag;
    using Family = kr::dl::cnf_grammar::FamilyTag<BaseFamilyTag>;
    kr::dl::python::bind_constructor_kinds<kr::dl::CategoryKinds<Family, kr::dl::RoleTag>, kr::dl::cnf_grammar::BasicConstructorRepository<BaseFamilyTag>>(m);
}

}
