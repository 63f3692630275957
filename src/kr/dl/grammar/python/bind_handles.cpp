#include "kr/dl/grammar/python/bindings.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/dl/grammar/text_form.hpp"
#include "kr/dl/python/per_category_binder.hpp"

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;
using Repository = kr::dl::grammar::BasicConstructorRepository<BaseFamilyTag>;
using kr::dl::python::NameField;
using kr::dl::python::VariantField;
using WithVariant = zub::TypeList<VariantField>;
using WithName = zub::TypeList<NameField>;
}

// `ConceptIndex` ... `Numerical`: the category handles, whose Data's
// `variant` takes a kind index and whose views' `get_variant` gives the kind
// view.
void bind_grammar_constructor_variants(nb::module_& m)
{
    kr::dl::python::bind_per_category_classes<kr::dl::grammar::Constructor, BaseFamilyTag, Repository, WithVariant, WithVariant>(m, "");
}

// `ConceptNonTerminalIndex` ... `NumericalNonTerminal`, named by `name`.
void bind_grammar_nonterminals(nb::module_& m)
{
    kr::dl::python::bind_per_category_classes<kr::dl::grammar::NonTerminal, BaseFamilyTag, Repository, WithName, WithName>(m, "NonTerminal");
}

// `ConceptConstructorOrNonTerminalIndex` ... `NumericalConstructorOrNonTerminal`:
// `variant` holds a category handle index or a non-terminal index.
void bind_grammar_constructor_or_nonterminals(nb::module_& m)
{
    kr::dl::python::bind_per_category_classes<kr::dl::grammar::ConstructorOrNonTerminal, BaseFamilyTag, Repository, WithVariant, WithVariant>(
        m,
        "ConstructorOrNonTerminal");
}

}
