// Looks up the planning library's classes from a binary other than duvur's,
// as _vurevoz does: by native type through the shared binding runtime.
#include "qel/execution_context.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/search_status.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "serialization/types/planning_columns.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/string_view.h>
#include <nanobind/stl/vector.h>

#include <string_view>
#include <typeinfo>

namespace nb = nanobind;
using namespace qel;
using namespace qel::formalism;
using namespace qel::formalism::planning;

namespace
{
// Appends the name of each type in Ts that nanobind has no class for, in the order of Ts. The
// lookup goes by C++ type and yields an invalid handle when nothing is registered, so no instance
// is needed.
template<typename... Ts>
void collect_missing(std::vector<std::string>& missing)
{
    ((nb::type<Ts>().is_valid() ? void() : missing.push_back(typeid(Ts).name())), ...);
}

// The list argument carries no data; it only lets the compiler deduce S, which is then expanded
// into one view type per symbol.
template<typename... S>
void collect_symbol_views(zub::TypeList<S...>, std::vector<std::string>& missing)
{
    collect_missing<zub::View<zub::Index<S>, Repository>...>(missing);
}

// Same scheme for relation bindings, whose views are keyed by BindingIndex instead of a plain
// zub::Index.
template<typename... B>
void collect_binding_views(zub::TypeList<B...>, std::vector<std::string>& missing)
{
    collect_missing<zub::View<BindingIndex<B>, Repository>...>(missing);
}

// Views of records stored inline, by value rather than by index. No argument mentions X, so
// callers spell the types out.
template<typename... X>
void collect_data_views(std::vector<std::string>& missing)
{
    collect_missing<zub::View<zub::Data<X>, Repository>...>(missing);
}

// The classes that exist once per tag; missing_types runs this for the ground and the lifted tag.
template<typename T>
void collect_variant(std::vector<std::string>& missing)
{
    collect_missing<qel::planning::StateView<T>, PlanningTask<T>, qel::planning::Task<T>, qel::planning::Node<T>, qel::planning::LabeledNode<T>, qel::planning::Plan<T>,
                    qel::planning::AxiomEvaluator<T>, qel::planning::StateRepository<T>, qel::planning::SuccessorGenerator<T>>(missing);
}

// Gathers all checks into one list, so a single call reports every absent class instead of
// stopping at the first. An empty result means that each type named here is registered.
std::vector<std::string> missing_types()
{
    using L = LiftedTag;
    using G = GroundTag;
    std::vector<std::string> missing;
    collect_symbol_views(Repository::Symbols::Types {}, missing);
    collect_binding_views(Repository::Relations::Types {}, missing);
    collect_data_views<Term, FunctionExpression<L>, FunctionExpression<G>, ArithmeticOperator<L>, ArithmeticOperator<G>, BooleanOperator<L>, BooleanOperator<G>,
                       NumericEffectOperator<L, FluentTag>, NumericEffectOperator<L, AuxiliaryTag>, NumericEffectOperator<G, FluentTag>,
                       NumericEffectOperator<G, AuxiliaryTag>, FDRFact<FluentTag>>(missing);
    collect_variant<G>(missing);
    collect_variant<L>(missing);
    collect_missing<PlanningDomain, BooleanOperatorKind, ArithmeticOperatorKind, NumericEffectOperatorKind, OptimizationDirection, zub::ExecutionContext,
                    qel::planning::SearchStatus, zub::Index<Predicate<StaticTag>>, zub::Index<Predicate<FluentTag>>, zub::Index<Predicate<DerivedTag>>,
                    zub::Index<ObjectSymbol>>(missing);
    return missing;
}
}

// Names the symbol types whose stores are empty in `layer` and in all its parents. The names are
// those of the symbol types themselves, whereas missing_types gives the names of view types.
template<typename... S>
std::vector<std::string> empty_stores(zub::TypeList<S...>, const Repository* layer)
{
    std::vector<std::string> empty;
    // The tag value passed in serves only to carry its type into the lambda.
    const auto count = [layer](auto tag)
    {
        using X = decltype(tag);
        std::uint64_t total = 0;
        // The sum runs over the whole parent chain: a type with 3 records in the parent and 0 in
        // the task's own layer totals 3 and is not reported. A null layer would report every type.
        for (const auto* current = layer; current != nullptr; current = current->get_parent())
            total += current->get_store<X>().size();
        return total;
    };
    ((count(S {}) == 0 ? empty.push_back(typeid(S).name()) : void()), ...);
    return empty;
}

// Left undefined, so using it with a tag that is not a RelationBinding fails to compile.
template<typename B>
struct BindingRelation;
// Recovers the relation R from a binding's tag; binding_of needs it to name the relation whose
// layer it searches for.
template<typename R>
struct BindingRelation<zub::formalism::RelationBinding<R, ObjectTag>>
{
    using type = R;
};

/// The formalism layer of a planning domain or task.
const Repository* layer_of(nb::handle owner)
{
    // The returned pointer does not own the layer, so the owner must stay alive while it is used.
    if (nb::isinstance<PlanningDomain>(owner))
        return nb::cast<const PlanningDomain&>(owner).get_repository().get();
    if (nb::isinstance<PlanningTask<LiftedTag>>(owner))
        return nb::cast<const PlanningTask<LiftedTag>&>(owner).get_repository().get();
    // No check precedes this last cast: an owner that is neither a domain nor a task of either
    // kind makes it throw.
    return nb::cast<const PlanningTask<GroundTag>&>(owner).get_repository().get();
}

/// `result`, which keeps `owner` alive.
nb::object kept(nb::object result, nb::handle owner)
{
    nb::keep_alive_obj(result, owner);
    return result;
}

/// Every record of the symbol type whose class is named `class_name` that the
/// layer sees, in index order, each viewed at the layer that holds it.
template<typename... S>
nb::list views(zub::TypeList<S...>, nb::handle owner, std::string_view class_name)
{
    const Repository* layer = layer_of(owner);
    std::vector<const Repository*> chain;
    // Inserting at the front puts the outermost parent first and `layer` last, which gives the
    // ascending index order of the result.
    for (const auto* current = layer; current != nullptr; current = current->get_parent())
        chain.insert(chain.begin(), current);
    nb::list result;
    const auto collect = [&]<typename X>()
    {
        // The class is looked up for every symbol type, not just the matching one, so all symbol
        // views must be registered first. The string view points into a temporary Python string,
        // which lives until the comparison is done. A name that matches no class yields an empty
        // list.
        if (nb::cast<std::string_view>(nb::type<zub::View<zub::Index<X>, Repository>>().attr("__name__")) != class_name)
            return;
        for (const auto* current : chain)
        {
            const auto& store = current->get_store<X>();
            // Indices continue across layers, so a store is walked from its own base rather than
            // from zero: base 5 and end 7 yield records 5 and 6.
            for (auto index = store.base(); index < store.end(); ++index)
                result.append(kept(nb::cast(zub::View<zub::Index<X>, Repository>(*current, zub::Index<X>(static_cast<std::uint32_t>(index)))), owner));
        }
    };
    (collect.template operator()<S>(), ...);
    return result;
}

/// The binding of a ground atom, function term, action or axiom view, bound
/// to the first layer from the view's outwards that holds it.
template<typename... X>
nb::object binding_of(nb::handle view)
{
    // Stays an invalid handle until one of the X matches, which is how the check after the fold
    // detects an unsupported view.
    nb::object result;
    const auto find = [&]<typename Y>()
    {
        using V = zub::View<zub::Index<Y>, Repository>;
        if (!nb::isinstance<V>(view))
            return;
        const auto& held = nb::cast<const V&>(view);
        // The binding's index type carries the relation in its tag, so the relation is derived
        // from the record and need not be passed in.
        const auto binding = held.get_data().binding;
        using I = std::remove_cvref_t<decltype(binding)>;
        // The search starts at the record's own layer, but the new view is bound to the layer
        // found, which may be a different one.
        result = nb::cast(zub::View<I, Repository>(Repository::find_binding_layer<typename BindingRelation<typename I::Tag>::type>(held.repository, binding), binding));
    };
    (find.template operator()<X>(), ...);
    if (!result.is_valid())
        throw nb::type_error("not a ground atom, function term, action or axiom");
    return kept(result, view);
}

/// The term views of a lifted atom or lifted function term, bound as the
/// record's terms are: an object to the layer that holds it, a variable to
/// the second link of the record's layer.
template<typename... X>
nb::list terms_of(nb::handle view)
{
    nb::list result;
    // Tells a supported view without terms, which returns an empty list, from an unsupported
    // class, which raises TypeError.
    bool found = false;
    const auto collect = [&]<typename Y>()
    {
        using V = zub::View<zub::Index<Y>, Repository>;
        if (!nb::isinstance<V>(view))
            return;
        found = true;
        const auto& held = nb::cast<const V&>(view);
        for (const auto& term : held.get_data().terms)
        {
            // Alternative 0 of a term is an object, any other a variable. The pointer is
            // dereferenced below, so a record with variables needs a layer whose second link is
            // set.
            const Repository* layer = term.value.index() == 0 ? &Repository::find_layer<ObjectSymbol>(held.repository, term.value.template get<zub::Index<ObjectSymbol>>().value)
                                                               : held.repository->get_second_link();
            result.append(kept(nb::cast(zub::View<zub::Data<Term>, Repository>(*layer, term)), view));
        }
    };
    (collect.template operator()<X>(), ...);
    if (!found)
        throw nb::type_error("not a lifted atom or lifted function term");
    return result;
}

/// The inline values (one, a list or an optional) stored in `stored`, each
/// viewed as the serialization writers bind it from `layer`.
template<typename T>
void append_bound(nb::list& result, nb::handle owner, const Repository* layer, const T& stored)
{
    // Recurses until it reaches a single value, so nesting is flattened: an optional holding a
    // list of 3 values appends 3 items. An empty optional and an empty list both append nothing
    // and look the same to the caller.
    if constexpr (requires { stored.has_value(); })
    {
        if (stored.has_value())
            append_bound(result, owner, layer, *stored);
    }
    else if constexpr (requires { stored.begin(); })
    {
        for (const auto& item : stored)
            append_bound(result, owner, layer, item);
    }
    else
        result.append(kept(nb::cast(zub::serialization::types::view_at(layer, stored)), owner));
}

/// The inline values that the record of `view` stores in its column `column`
/// (the column names of the serialization rows), bound as the writers bind
/// them.
template<typename... X>
nb::list data_values(nb::handle view, std::string_view column)
{
    nb::list result;
    // Set as soon as the column exists for the record's type, even if it holds nothing. An
    // existing but empty column therefore returns an empty list, while an unknown one raises
    // ValueError.
    bool found = false;
    const auto collect = [&]<typename Y>()
    {
        using V = zub::View<zub::Index<Y>, Repository>;
        if (!nb::isinstance<V>(view))
            return;
        const auto& held = nb::cast<const V&>(view);
        const auto& record = held.get_data();
        const auto add = [&](std::string_view name, const auto& stored)
        {
            if (name == column)
            {
                found = true;
                append_bound(result, view, held.repository, stored);
            }
        };
        // Each requires check drops the column at compile time for record types without that
        // field, so asking for it there leaves `found` false.
        if constexpr (requires { record.numeric_constraints; })
            add("numeric_constraints", record.numeric_constraints);
        // Only the first field of such a pair is tested; a record type that has it must have the
        // other too, or the code does not compile.
        if constexpr (requires { record.positive_fdr_facts; })
        {
            add("positive_fdr_facts", record.positive_fdr_facts);
            add("negative_fdr_facts", record.negative_fdr_facts);
        }
        if constexpr (requires { record.arg; })
            add("arg", record.arg);
        if constexpr (requires { record.lhs; })
        {
            add("lhs", record.lhs);
            add("rhs", record.rhs);
        }
        if constexpr (requires { record.args; })
            add("args", record.args);
        if constexpr (requires { record.function_expression; })
            add("function_expression", record.function_expression);
        if constexpr (requires { record.numeric_effects; })
        {
            add("numeric_effects", record.numeric_effects);
            add("auxiliary_numeric_effect", record.auxiliary_numeric_effect);
        }
        if constexpr (requires { record.add_fdr_facts; })
        {
            add("add_fdr_facts", record.add_fdr_facts);
            add("delete_fdr_facts", record.delete_fdr_facts);
        }
    };
    (collect.template operator()<X>(), ...);
    // The arithmetic operator that a function expression holds inline.
    const auto operator_of = [&]<typename T>()
    {
        using V = zub::View<zub::Data<FunctionExpression<T>>, Repository>;
        // Function expressions are viewed as inline data, not through a symbol index, so the fold
        // above never matches them and they are handled apart.
        if (column != "variant" || !nb::isinstance<V>(view))
            return;
        found = true;
        const auto& held = nb::cast<const V&>(view);
        // Alternative 1 is the arithmetic operator. With any other alternative the column still
        // counts as found and the list stays empty.
        if (held.data.value.index() == 1)
            append_bound(result, view, held.repository, held.data.value.template get<zub::Data<ArithmeticOperator<T>>>());
    };
    operator_of.template operator()<LiftedTag>();
    operator_of.template operator()<GroundTag>();
    // Also reached when the view's class is unsupported, so that case raises ValueError here, not
    // the TypeError of binding_of and terms_of.
    if (!found)
        throw nb::value_error("no column of inline values of that name");
    return result;
}

// Unpacks the symbol list into explicit template arguments, which data_values cannot deduce from
// an untyped handle.
template<typename... S>
nb::list data_values_of(zub::TypeList<S...>, nb::handle view, std::string_view column)
{
    return data_values<S...>(view, column);
}

NB_MODULE(_planning_probe, m)
{
    using L = LiftedTag;
    using G = GroundTag;
    // The owner is taken as a plain handle so that one function serves domains, lifted tasks and
    // ground tasks; layer_of tells them apart.
    m.def(
        "views",
        [](nb::handle owner, std::string_view class_name) { return views(Repository::Symbols::Types {}, owner, class_name); },
        "The views of the symbol type of the class named `class_name` that the formalism layer of `owner` sees.");
    m.def(
        "conditions",
        [](nb::handle owner)
        {
            // These strings must equal the Python class names exactly: after a renaming, views
            // would return an empty list without an error.
            nb::list all = views(Repository::Symbols::Types {}, owner, "LiftedConjunctiveCondition");
            all.extend(views(Repository::Symbols::Types {}, owner, "GroundConjunctiveCondition"));
            return all;
        },
        "The lifted, then the ground conjunctive conditions that the formalism layer of `owner` sees.");
    m.def(
        "data_values",
        [](nb::handle view, std::string_view column) { return data_values_of(Repository::Symbols::Types {}, view, column); },
        "The inline values that the record of `view` stores in the column `column`, bound as the serialization writers bind them.");
    // The parameter is an untyped handle, so any object gets past the call and binding_of itself
    // rejects the wrong ones.
    m.def("binding_of",
          &binding_of<Atom<G, StaticTag>, Atom<G, FluentTag>, Atom<G, DerivedTag>, FunctionTerm<G, StaticTag>, FunctionTerm<G, FluentTag>, FunctionTerm<G, AuxiliaryTag>,
                      Action<G>, Axiom<G>>);
    m.def("terms_of", &terms_of<Atom<L, StaticTag>, Atom<L, FluentTag>, Atom<L, DerivedTag>, FunctionTerm<L, StaticTag>, FunctionTerm<L, FluentTag>, FunctionTerm<L, AuxiliaryTag>>);
    m.def("empty_symbol_stores",
          [](const PlanningTask<GroundTag>& task) { return empty_stores(Repository::Symbols::Types {}, task.get_repository().get()); },
          "Mangled names of the symbol types with no record in the task's layers.");
    m.def("missing_types", &missing_types, "Mangled names of the planning types without a registered class.");
    // The state is taken by reference, so the call makes no copy of the view that could add to the
    // count.
    m.def("repository_use_count", [](const qel::planning::StateView<GroundTag>& state) { return state.get_state_repository().use_count(); });
    m.def("identifying_members", [](const qel::planning::StateView<LiftedTag>& state) { return state.identifying_members(); });
}
