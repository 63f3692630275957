#include "kr/dl/grammar/python/bindings.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/dl/grammar/text_form.hpp"
#include "kr/dl/python/constructor_binder.hpp"

namespace talvo::python
{

// The Index classes of the grammar's concept kinds, then their Data classes, then
// their View classes, each in kind order. Children cross as
// constructor-or-non-terminal handles; the views have no evaluation.
void bind_grammar_concepts(nb::module_& m)
{
    using kr::BaseFamilyTag;
    using Family = kr::dl::grammar::FamilyTag<BaseFamilyTag>;
    kr::dl::python::bind_constructor_kinds<kr::dl::CategoryKinds<Family, kr::dl::ConceptTag>, kr::dl::grammar::BasicConstructorRepository<BaseFamilyTag>>(m);
}

}
