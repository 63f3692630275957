// A test tool, never installed: makes the Base, Ext and Uns constructors that
// Python cannot make itself (the kr library is their only source) by reading
// their texts or by interning Data objects exactly as given, odd ones
// included, and shows the parts of them no Python class gives. Repositories
// always come from _vurevoz's factories and domain contexts, and results are
// _vurevoz's own classes; this module links the kr library's reader, never
// its factories and identity counters.
#include "foundation/python/variant_view_caster.hpp"
#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "reader/declaration_scope.hpp"
#include "reader/interner.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/variant.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace nb = nanobind;
using namespace talvo::kr;
using namespace talvo::kr::dl;

namespace
{
template<typename C, typename F>
CategoryView<F> intern_empty(BasicConstructorRepository<F>& repository)
{
    zub::Data<Constructor<F, C>> record;
    return view_of(repository, repository.get_or_create(record).first);
}

/// The category record of `category` that holds no kind, interned.
template<typename F>
CategoryView<F> empty_category(BasicConstructorRepository<F>& repository, const std::string& category)
{
    if (category == "concept")
        return intern_empty<ConceptTag>(repository);
    if (category == "role")
        return intern_empty<RoleTag>(repository);
    if (category == "boolean")
        return intern_empty<BooleanTag>(repository);
    if (category == "numerical")
        return intern_empty<NumericalTag>(repository);
    throw std::invalid_argument("unknown category: " + category);
}

/// The constructor `text` reads as, interned into `repository` with names
/// resolved against the repository's own formalism layer.
template<typename F>
CategoryView<F> parse(const std::string& text, BasicConstructorRepository<F>& repository)
{
    return parse_constructor(text, repository);
}

/// The kinds of family F, category by category.
template<typename F>
using FamilyKindList = zub::concat_t<CategoryKinds<F, ConceptTag>, CategoryKinds<F, RoleTag>, CategoryKinds<F, BooleanTag>, CategoryKinds<F, NumericalTag>>;

/// Whether a field of a record names only records that `repository` holds:
/// fields that are no children always do; a child must be MAX or held by its
/// category table, and a concept-or-role argument may also hold nothing.
/// Records interned this way can only name older records, never form a cycle.
template<typename F, typename Field>
bool names_held_records(const BasicConstructorRepository<F>&, const Field&)
{
    return true;
}

template<typename F, typename C>
bool names_held_records(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> child)
{
    return child.is_max() || repository.template get_table<Constructor<F, C>>().holds(child);
}

template<typename F, typename... Ts>
bool names_held_records(const BasicConstructorRepository<F>& repository, const zub::Variant<Ts...>& child)
{
    return !child.has_value() || child.apply([&](const auto& alternative) { return names_held_records(repository, alternative); });
}

/// Interns a copy of `data` as given (predicates, objects and declaration
/// references unchecked: a view reads a missing one as a failed look-up);
/// `std::invalid_argument` when a child names a record the repository does
/// not hold, leaving the repository as it was.
template<typename K, typename F = FamilyOf<K>>
ConstructorView<K, F> intern(BasicConstructorRepository<F>& repository, const zub::Data<K>& data)
{
    const bool held = std::apply([&](const auto&... fields) { return (names_held_records(repository, fields) && ...); }, data.identifying_members());
    if (!held)
        throw std::invalid_argument("a child of the record names no record of the repository");
    zub::Data<K> record = data;
    return view_of(repository, repository.get_or_create(record).first);
}

/// Interns the category record that holds the kind record of `view`;
/// `std::invalid_argument` when the kind's table does not hold that record.
template<typename K, typename F = FamilyOf<K>>
ConstructorView<CategoryHandleOf<K>, F> wrap(const ConstructorView<K, F>& view)
{
    // Repositories are made mutable by their factories; views keep read-only pointers.
    auto& repository = const_cast<BasicConstructorRepository<F>&>(view.get_repository());
    if (!repository.template get_table<K>().holds(view.get_index()))
        throw std::invalid_argument("the kind view names no record of its repository");
    zub::Data<CategoryHandleOf<K>> record;
    record.variant = view.get_index();
    return view_of(repository, repository.get_or_create(record).first);
}

/// The kind view of the kind record that a category record holds, or `None`.
template<typename F, typename C>
nb::object held(const ConstructorView<Constructor<F, C>, F>& view)
{
    const auto& variant = view.get_data().variant;
    if (!variant.has_value())
        return nb::none();
    return variant.apply([&](const auto& kind) { return nb::cast(view_of(view.get_repository(), kind), nb::rv_policy::move); });
}

/// `intern`, `wrap` and `held` for every kind and category of family F; every
/// result keeps its first argument alive.
template<typename F>
void bind_record_probes(nb::module_& m)
{
    zub::for_each_type(FamilyKindList<F> {},
                       [&]<typename K>() { m.def("intern", &intern<K>, nb::arg("repository"), nb::arg("data"), nb::keep_alive<0, 1>()); });
    zub::for_each_type(FamilyKindList<F> {}, [&]<typename K>() { m.def("wrap", &wrap<K>, nb::arg("kind_view"), nb::keep_alive<0, 1>()); });
    zub::for_each_type(zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag> {},
                       [&]<typename C>() { m.def("held", &held<F, C>, nb::arg("category_view"), nb::keep_alive<0, 1>()); });
}

/// The concept-or-role argument of the Nonempty or Count kind a category view names.
template<typename C, typename K, typename F = FamilyOf<K>>
ConceptOrRoleView<F> argument_of(const ConstructorView<Constructor<F, C>, F>& view)
{
    const auto& record = view.get_data();
    if (!record.variant.template holds<zub::Index<K>>())
        throw std::invalid_argument("the constructor has no concept-or-role argument");
    return ConceptOrRoleView<F>(view.get_repository(), view.get_repository()[record.variant.template get<zub::Index<K>>()].arg);
}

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

NB_MODULE(_dl_probe, m)
{
    m.def("parse_base", &parse<BaseFamilyTag>, nb::arg("text"), nb::arg("repository"), nb::keep_alive<0, 2>());
    m.def("parse_ext", &parse_ext, nb::arg("text"), nb::arg("repository"), nb::keep_alive<0, 2>());
    m.def("parse_uns", &parse<UnsFamilyTag>, nb::arg("text"), nb::arg("repository"), nb::keep_alive<0, 2>());
    m.def("empty_category", &empty_category<BaseFamilyTag>, nb::arg("repository"), nb::arg("category"), nb::keep_alive<0, 1>());
    m.def("empty_category", &empty_category<ExtFamilyTag>, nb::arg("repository"), nb::arg("category"), nb::keep_alive<0, 1>());
    m.def("empty_category", &empty_category<UnsFamilyTag>, nb::arg("repository"), nb::arg("category"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<BooleanTag, Boolean<BaseFamilyTag, NonemptyTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<NumericalTag, Numerical<BaseFamilyTag, CountTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<BooleanTag, Boolean<ExtFamilyTag, NonemptyTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<NumericalTag, Numerical<ExtFamilyTag, CountTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    bind_record_probes<BaseFamilyTag>(m);
    bind_record_probes<ExtFamilyTag>(m);
    bind_record_probes<UnsFamilyTag>(m);
    bind_ext_evaluate<ConceptTag>(m);
    bind_ext_evaluate<RoleTag>(m);
    bind_ext_evaluate<BooleanTag>(m);
    bind_ext_evaluate<NumericalTag>(m);
}
