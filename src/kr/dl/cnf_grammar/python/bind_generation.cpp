#include "datasets/python/tag_names.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/max_time_property.hpp"
#include "kr/dl/cnf_grammar/generate.hpp"
#include "kr/dl/cnf_grammar/python/bindings.hpp"

#include <nanobind/stl/chrono.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/vector.h>

#include <chrono>
#include <optional>
#include <vector>

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;
using namespace kr::dl::cnf_grammar;
using Results = GenerateResultsFor<BaseFamilyTag>;

template<typename T>
Results generate_features(GrammarView<BaseFamilyTag> grammar,
                          const std::vector<kr::dl::semantics::StateView<T>>& states,
                          kr::dl::BasicConstructorRepository<BaseFamilyTag>& output_repository,
                          kr::dl::semantics::DenotationRepository& denotation_repository,
                          const GenerateOptions& options)
{
    denotation_repository.search_writers().require_none();
    return generate<BaseFamilyTag, T>(grammar, states, output_repository, denotation_repository, options);
}

/// `generate_ground` or `generate_lifted`: every argument required, the
/// results keep the output repository alive.
template<typename T>
void bind_generate(nb::module_& m)
{
    m.def(tagged_function_name<T>("generate_", "").c_str(),
          &generate_features<T>,
          nb::arg("grammar"),
          nb::arg("states"),
          nb::arg("output_repository"),
          nb::arg("denotation_repository"),
          nb::arg("options"),
          nb::keep_alive<0, 3>());
}
}

// `GenerateStatistics`, `GenerateOptions`, `GenerateStatus`, `GenerateResults`,
// then `generate_ground` and `generate_lifted`.
void bind_cnf_generation(nb::module_& m)
{
    nb::class_<GenerateStatistics>(m, "GenerateStatistics")
        .def_ro("num_generated", &GenerateStatistics::num_generated)
        .def_ro("num_pruned", &GenerateStatistics::num_pruned)
        .def_ro("num_kept", &GenerateStatistics::num_kept)
        .def_ro("total_time", &GenerateStatistics::total_time);

    nb::class_<GenerateOptions> options(m, "GenerateOptions");
    options.def(nb::init<>());
    zub::python::bind_member_property(options, "max_syntactic_complexity", &GenerateOptions::max_syntactic_complexity);
    bind_max_time_property(options);

    nb::enum_<GenerateStatus>(m, "GenerateStatus").value("COMPLETED", GenerateStatus::COMPLETED).value("OUT_OF_TIME", GenerateStatus::OUT_OF_TIME);

    // Each read of a list makes a new list whose items refer to the features
    // inside the results and keep the results alive.
    nb::class_<Results>(m, "GenerateResults")
        .def_ro("statistics", &Results::statistics, nb::rv_policy::reference_internal)
        .def_ro("status", &Results::status)
        .def_ro("concepts", &Results::concepts, nb::rv_policy::reference_internal)
        .def_ro("roles", &Results::roles, nb::rv_policy::reference_internal)
        .def_ro("booleans", &Results::booleans, nb::rv_policy::reference_internal)
        .def_ro("numericals", &Results::numericals, nb::rv_policy::reference_internal);

    bind_generate<qel::GroundTag>(m);
    bind_generate<qel::LiftedTag>(m);
}

}
