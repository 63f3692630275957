/*
 * Gives Python two enumerations that steer the graph functions: how costs count towards goal
 * distances, and which states share a vertex of an equivalence graph.
 */
#include "datasets/enumerations.hpp"
#include "datasets/python/bindings.hpp"

namespace talvo::python
{

void bind_datasets_enumerations(nb::module_& m)
{
    using namespace datasets;

    nb::enum_<StateGraphCostMode>(m, "StateGraphCostMode")
        .value("UNIT_COST", StateGraphCostMode::UNIT_COST)
        .value("ACTION_COST", StateGraphCostMode::ACTION_COST);

    nb::enum_<EquivalencePolicyMode>(m, "EquivalencePolicyMode")
        .value("IDENTITY", EquivalencePolicyMode::IDENTITY)
        .value("GI", EquivalencePolicyMode::GI);
}

}
