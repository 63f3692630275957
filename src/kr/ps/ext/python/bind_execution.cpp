#include "datasets/python/tag_names.hpp"
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

namespace
{
template<typename T>
void bind_execution_for(nb::module_& m)
{
    // No constructors: a task context owns its repository and builder.
    nb::class_<kr::ps::ext::ExecutionRepository<T>>(m, tagged_name<T>("ExecutionRepository").c_str());
    nb::class_<kr::ps::ext::ExecutionBuilder<T>>(m, tagged_name<T>("ExecutionBuilder").c_str());
}
}

// The enumerations, proof labels, the records, evaluation contexts, searches
// and the remaining per-tag classes are added in their places as the
// subsystem is built.
void bind_module_program_execution(nb::module_& m)
{
    bind_execution_for<qel::GroundTag>(m);
    bind_execution_for<qel::LiftedTag>(m);
}

}
