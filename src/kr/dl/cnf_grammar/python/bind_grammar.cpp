#include "foundation/python/class_triple.hpp"
#include "kr/dl/cnf_grammar/python/bindings.hpp"
#include "kr/dl/cnf_grammar/text_form.hpp"
#include "kr/dl/cnf_grammar/translate.hpp"

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;
using namespace kr::dl::cnf_grammar;
}

// `GrammarIndex`, then the view `Grammar`, whose text is the grammar's.
void bind_cnf_grammar_view(nb::module_& m)
{
    zub::python::bind_index<Grammar<BaseFamilyTag>>(m, "GrammarIndex");
    zub::python::bind_view<Grammar<BaseFamilyTag>, BasicConstructorRepository<BaseFamilyTag>>(m, "Grammar");
}

// The result keeps the normal-form repository (argument 2) alive, not the
// feature grammar.
void bind_translate(nb::module_& m)
{
    m.def("translate",
          &translate,
          nb::arg("grammar"),
          nb::arg("repository"),
          nb::keep_alive<0, 2>(),
          "Translates the feature `grammar` (a kr.dl.base.grammar Grammar) into normal form in `repository` (a kr.dl.base.cnf_grammar "
          "ConstructorRepository) and returns the normal-form Grammar that generate_ground and generate_lifted take; it keeps "
          "`repository` alive, not the feature grammar.");
}

}
