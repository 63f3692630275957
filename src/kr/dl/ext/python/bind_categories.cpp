#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "kr/dl/ext/python/bindings.hpp"
#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"

namespace talvo::python
{

namespace
{
using kr::ExtFamilyTag;

constexpr const char* evaluation_doc =
    "The denotation of this constructor on the context's state, interned in the context's denotation repository "
    "(equal denotations share one record); it keeps the context alive. Register kinds read the context's register "
    "slots and argument kinds its call arguments: a context made in Python has every register empty and no argument, "
    "so a register kind gives the empty denotation and an argument kind raises IndexError. Objects are the domain's "
    "constants and the task's objects; an object that a constructor, an atom or a register names beyond them is no "
    "object of the state's task: it is in no denotation, so a role-fillers concept that lists it is empty. One "
    "evaluation at a time per builder and per denotation repository; RuntimeError while a task context's "
    "module-program search evaluates with them.";
}

// ConceptData to NumericalData (their index classes are the constructor index
// classes of `kr.dl.ext`), then Concept, Role, Boolean and Numerical, each
// with its `evaluate` overloads and followed by its `syntactic_complexity`
// overload.
void bind_ext_categories(nb::module_& m)
{
    kr::dl::python::bind_category_data<ExtFamilyTag>(m);
    kr::dl::python::bind_category_views<ExtFamilyTag>(m, EvaluationSteps<ExtFamilyTag> { evaluation_doc });
}

}
