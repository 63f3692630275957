// A test tool, never installed: the record probes of the Ext family
// (record_probes.hpp), its constructor reader with the repository's
// declarations in scope, the concept-or-role argument of its Nonempty and
// Count kinds, and the evaluation of its constructors in natively made
// contexts.
#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "reader/declaration_scope.hpp"
#include "record_probes.hpp"

#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace record_probes;

namespace
{
/// Reads an Ext constructor whose declaration names resolve among every
/// declaration the repository holds.
CategoryView<ExtFamilyTag> parse_ext(const std::string& text, BasicConstructorRepository<ExtFamilyTag>& repository)
{
    return parse_constructor(text, repository, *repository.get_formalism_repository(), scope_of_repository(repository));
}

using semantics::ContextRegisters;

/// Register slots as Python gives them: an object index or None per slot.
using ConceptRegisterValues = std::vector<std::optional<std::uint32_t>>;
using RoleRegisterValues = std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>>;
template<typename C>
using Arguments = std::vector<semantics::DenotationView<C>>;

/// The register slots filled from `concepts` and `roles` (at most four
/// each), their objects made over the state's planning layer without a
/// look-up; `ValueError` for more than four.
template<typename T>
ContextRegisters make_registers(const semantics::StateView<T>& state, const ConceptRegisterValues& concepts, const RoleRegisterValues& roles)
{
    if (concepts.size() > ContextRegisters::count || roles.size() > ContextRegisters::count)
        throw nb::value_error("at most four values per register category");
    const auto& layer = *state.get_repository();
    const auto object = [&](std::uint32_t index) { return semantics::ObjectView(layer, ObjectIndex(index)); };
    ContextRegisters registers;
    for (std::size_t slot = 0; slot < concepts.size(); ++slot)
        if (concepts[slot])
            registers.concepts[slot] = object(*concepts[slot]);
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        if (roles[slot])
            registers.roles[slot] = std::pair(object(roles[slot]->first), object(roles[slot]->second));
    return registers;
}

/// Evaluates an Ext constructor as its `evaluate` does, in a context made by
/// the native constructor with the given registers and call arguments (which
/// live for the call only).
template<typename C, typename T>
semantics::DenotationView<C> ext_evaluate(const ConstructorView<Constructor<ExtFamilyTag, C>, ExtFamilyTag>& constructor,
                                          const semantics::StateView<T>& state,
                                          semantics::Builder& builder,
                                          semantics::DenotationRepository& denotation_repository,
                                          const ConceptRegisterValues& concept_registers,
                                          const RoleRegisterValues& role_registers,
                                          const Arguments<ConceptTag>& concepts,
                                          const Arguments<RoleTag>& roles,
                                          const Arguments<BooleanTag>& booleans,
                                          const Arguments<NumericalTag>& numericals)
{
    const semantics::ContextArguments arguments { concepts, roles, booleans, numericals };
    const semantics::EvaluationContext<ExtFamilyTag, T> context(state, builder, denotation_repository, arguments, make_registers(state, concept_registers, role_registers));
    return semantics::evaluate(constructor, context);
}

/// `ext_evaluate` for category C on ground and lifted states; the result
/// keeps the denotation repository alive.
template<typename C>
void bind_ext_evaluate(nb::module_& m)
{
    const auto bind = [&]<typename T>()
    {
        m.def("ext_evaluate",
              &ext_evaluate<C, T>,
              nb::arg("constructor"),
              nb::arg("state"),
              nb::arg("builder"),
              nb::arg("denotation_repository"),
              nb::kw_only(),
              nb::arg("concept_registers") = ConceptRegisterValues {},
              nb::arg("role_registers") = RoleRegisterValues {},
              nb::arg("concepts") = Arguments<ConceptTag> {},
              nb::arg("roles") = Arguments<RoleTag> {},
              nb::arg("booleans") = Arguments<BooleanTag> {},
              nb::arg("numericals") = Arguments<NumericalTag> {},
              nb::keep_alive<0, 4>());
    };
    bind.template operator()<qel::GroundTag>();
    bind.template operator()<qel::LiftedTag>();
}
}

NB_MODULE(_ext_probe, m)
{
    bind_family_probes<ExtFamilyTag>(m);
    m.def("parse_ext", &parse_ext, nb::arg("text"), nb::arg("repository"), nb::keep_alive<0, 2>());
    m.def("get_arg", &argument_of<BooleanTag, Boolean<ExtFamilyTag, NonemptyTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<NumericalTag, Numerical<ExtFamilyTag, CountTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    bind_ext_evaluate<ConceptTag>(m);
    bind_ext_evaluate<RoleTag>(m);
    bind_ext_evaluate<BooleanTag>(m);
    bind_ext_evaluate<NumericalTag>(m);
}
