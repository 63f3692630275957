#pragma once

// The record probes of the test extensions of the description-logic families
// (_base_probe, _ext_probe, _uns_probe), one extension per family: they make
// the constructors that Python cannot make itself (the kr library is their
// only source) by reading their texts or by interning Data objects exactly as
// given, odd ones included, and show the parts of them no Python class gives.
// Repositories always come from _vurevoz's factories and domain contexts, and
// results are _vurevoz's own classes; the extensions link the kr library's
// reader, never its factories and identity counters. One Python function per
// probe serves every kind of the family: it picks the kind from the bound
// class of its argument in a table, instead of one overload per kind.

#include "foundation/python/variant_view_caster.hpp"
#include "kr/dl/concept_or_role.hpp"
#include "kr/ps/repository.hpp"
#include "reader/interner.hpp"
#include "record_count.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/variant.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace record_probes
{
namespace nb = nanobind;
using namespace talvo::kr;
using namespace talvo::kr::dl;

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

/// The C++ object of a nanobind instance whose class binds exactly T.
template<typename T>
T& instance(nb::handle object)
{
    return *nb::inst_ptr<T>(object);
}

/// A record probe over Python objects: the probe's arguments, the second
/// unused by probes of one argument.
using Probe = nb::object (*)(nb::handle, nb::handle);

/// The probes of one Python function, by the bound C++ class of the argument
/// that picks the kind.
struct ProbeTable
{
    std::unordered_map<std::type_index, Probe> probes;

    void add(const std::type_info& type, Probe probe) { probes.emplace(type, probe); }

    /// Calls the probe of `key`'s class on (first, second); `TypeError` when
    /// no probe takes that class.
    nb::object operator()(const char* name, nb::handle first, nb::handle second, nb::handle key) const
    {
        if (nb::type_check(key.type()) && nb::inst_ready(key))
            if (const auto found = probes.find(std::type_index(nb::type_info(key.type()))); found != probes.end())
                return found->second(first, second);
        throw nb::type_error(fmt::format("{}: no probe takes an argument of type {}", name, nb::type_name(key.type()).c_str()).c_str());
    }
};

/// The repository of family F that `repository` holds; `TypeError` for any other object.
template<typename F>
BasicConstructorRepository<F>& repository_of(nb::handle repository)
{
    BasicConstructorRepository<F>* result = nullptr;
    if (!nb::try_cast<BasicConstructorRepository<F>*>(repository, result) || result == nullptr)
        throw nb::type_error("intern: the repository is not of the record's family");
    return *result;
}

template<typename K, typename F = FamilyOf<K>>
nb::object intern_probe(nb::handle repository, nb::handle data)
{
    return nb::cast(intern<K>(repository_of<F>(repository), instance<zub::Data<K>>(data)), nb::rv_policy::move);
}

template<typename K, typename F = FamilyOf<K>>
nb::object wrap_probe(nb::handle view, nb::handle)
{
    return nb::cast(wrap<K>(instance<ConstructorView<K, F>>(view)), nb::rv_policy::move);
}

template<typename F, typename C>
nb::object held_probe(nb::handle view, nb::handle)
{
    return held<F, C>(instance<ConstructorView<Constructor<F, C>, F>>(view));
}

/// The probes of family F: the tables of `intern`, `wrap` and `held`, and
/// every class of the family that they take (records, kind and category
/// views, the repository).
template<typename F>
struct FamilyProbes
{
    ProbeTable interns, wraps, helds;
    std::unordered_set<std::type_index> classes { typeid(BasicConstructorRepository<F>) };

    FamilyProbes()
    {
        zub::for_each_type(FamilyKindList<F> {},
                           [&]<typename K>()
                           {
                               interns.add(typeid(zub::Data<K>), &intern_probe<K>);
                               wraps.add(typeid(ConstructorView<K, F>), &wrap_probe<K>);
                           });
        zub::for_each_type(zub::TypeList<ConceptTag, RoleTag, BooleanTag, NumericalTag> {},
                           [&]<typename C>() { helds.add(typeid(ConstructorView<Constructor<F, C>, F>), &held_probe<F, C>); });
        for (const auto* table : { &interns, &wraps, &helds })
            for (const auto& [type, probe] : table->probes)
                classes.insert(type);
    }
};

/// `intern(repository, data)`, `wrap(kind_view)`, `held(category_view)` and
/// `empty_category(repository, category)` for family F, every result keeping
/// its first argument alive, and `handles(object)`: whether the object's class
/// is one of the family's that they take.
template<typename F>
void bind_family_probes(nb::module_& m)
{
    static const FamilyProbes<F> probes;
    m.def(
        "intern",
        [](nb::handle repository, nb::handle data) { return probes.interns("intern", repository, data, data); },
        nb::arg("repository"),
        nb::arg("data"),
        nb::keep_alive<0, 1>());
    m.def(
        "wrap", [](nb::handle view) { return probes.wraps("wrap", view, nb::handle(), view); }, nb::arg("kind_view"), nb::keep_alive<0, 1>());
    m.def(
        "held", [](nb::handle view) { return probes.helds("held", view, nb::handle(), view); }, nb::arg("category_view"), nb::keep_alive<0, 1>());
    m.def("empty_category", &empty_category<F>, nb::arg("repository"), nb::arg("category"), nb::keep_alive<0, 1>());
    m.def("record_count", &record_count::record_count<typename BasicConstructorRepository<F>::Tables, BasicConstructorRepository<F>>, nb::arg("repository"));
    m.def("record_count",
          &record_count::record_count<typename ps::Repository<F>::TableTypes, ps::Repository<F>>,
          nb::arg("repository"),
          "The records of a policy repository's own tables.");
    m.def(
        "handles",
        [](nb::handle object) { return nb::type_check(object.type()) && probes.classes.contains(std::type_index(nb::type_info(object.type()))); },
        nb::arg("object"));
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

}
