#include "kr/dl/cnf_grammar/python/bindings.hpp"
#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/cnf_grammar/text_form.hpp"
#include "kr/dl/python/per_category_binder.hpp"

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;
using Repository = kr::dl::cnf_grammar::BasicConstructorRepository<BaseFamilyTag>;
}

// `ConceptIndex` ... `Numerical`: the category handles. Their Data has only
// `index` (only the kr library fills a handle); their views' `get_variant`
// gives the kind view.
void bind_cnf_categories(nb::module_& m)
{
    kr::dl::python::bind_per_category_classes<kr::dl::cnf_grammar::Constructor,
                                              BaseFamilyTag,
                                              Repository,
                                              zub::TypeList<>,
                                              zub::TypeList<kr::dl::python::VariantField>>(m, "");
}

// `ConceptNonTerminalIndex` ... `NumericalNonTerminal`, named by `name`.
void bind_cnf_nonterminals(nb::module_& m)
{
    using WithName = zub::TypeList<kr::dl::python::NameField>;
    kr::dl::python::bind_per_category_classes<kr::dl::cnf_grammar::NonTerminal, BaseFamilyTag, Repository, WithName, WithName>(m, "NonTerminal");
}

}
