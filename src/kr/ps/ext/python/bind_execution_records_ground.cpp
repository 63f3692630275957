/*
 * Binds the ground tag's execution-record classes by forwarding to the shared template.
 */
#include "kr/ps/ext/python/execution_record_binder.hpp"

namespace talvo::python
{

void bind_ground_execution_records(nb::module_& m)
{
    execution_records::bind_all<qel::GroundTag>(m);
}

}
