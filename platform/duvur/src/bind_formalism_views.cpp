/*
 * Registers Python classes for the records of the formalism. Four templates cover the shapes that
 * occur: a view of an interned record, a view of a relation's row, a view of a value stored inside
 * another record, and a bare index. A view pairs an index or a value with the repository that
 * resolves it, and every lookup goes through that repository; a bare index has none and is just a
 * number of a given type. `bind_formalism_views` then instantiates the templates once per native
 * type, each under its own Python name.
 */
#include "bindings.hpp"

#include "qel/formalism/repository.hpp"
#include "qel/planning/action_view.hpp"

#include <fmt/format.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

namespace nb = nanobind;
using namespace qel;
using namespace qel::formalism;
using namespace qel::formalism::planning;

namespace duvur
{
namespace
{
using L = LiftedTag;
using G = GroundTag;

// The index alone says nothing without the repository that issued it, so the two travel together.
template<typename X>
using SymbolView = zub::View<zub::Index<X>, Repository>;

// Holds for a record with a `name` member that has `str()`. It tests the shape of the record, so a
// record type that gains such a name gets `get_name` in Python without a change here.
template<typename T>
concept Named = requires(const T& record) { record.name.str(); };

/// Views of interned symbols: index, identity by (index, layer), name where
/// the record has one.
template<typename X>
void bind_symbol_view(nb::module_& m, const char* name)
{
    using V = SymbolView<X>;
    // Equality and hash both work on the whole view, not on the number that `get_index` returns,
    // so two views with index 3 need not be equal. Python requires equal objects to have equal
    // hashes; change one of the two only together with the other.
    auto cls = nb::class_<V>(m, name)
                   .def("get_index", [](const V& view) { return view.get_index().value; })
                   .def("__eq__", [](const V& lhs, const V& rhs) { return lhs == rhs; })
                   .def("__hash__", [](const V& view) { return zub::Hash<V> {}(view); });
    if constexpr (Named<zub::Data<X>>)
    {
        cls.def("get_name", [](const V& view) { return view.get_data().name.str(); });
        cls.def("__repr__", [](const V& view) { return view.get_data().name.str(); });
    }
    else
    {
        // The lambda copies the pointer `name`, not its characters, so the text has to last as
        // long as the class does; the callers below pass string literals. With the name "Metric"
        // and index 7 this branch gives "Metric(index=7)".
        cls.def("__repr__", [name](const V& view) { return fmt::format("{}(index={})", name, view.get_index().value); });
    }
}

/// Views of relation bindings: the relation's index, the row and its objects.
template<typename B>
void bind_binding_view(nb::module_& m, const char* name)
{
    using V = zub::View<BindingIndex<B>, Repository>;
    // A binding is addressed by two numbers, the relation and the row within it, which
    // `get_relation` and `get_row` give separately.
    auto cls = nb::class_<V>(m, name)
                   .def("get_index", [](const V& view) { return view.get_index().value; })
                   .def("get_relation", [](const V& view) { return view.get_index().get_relation(); })
                   .def("get_row", [](const V& view) { return view.get_index().get_row(); })
                   .def("get_object_names",
                        [](const V& view)
                        {
                            // Resolves the row in two steps: the binding index yields the row's
                            // object indices, and each of these yields a name. The names are
                            // copied into a new list, so the result does not depend on the view's
                            // lifetime.
                            std::vector<std::string> names;
                            // Both lookups use the view's own repository, since an index means
                            // something only there. Order and repetitions are kept: a row of b, a,
                            // b gives ["b", "a", "b"], and a row without objects gives an empty
                            // list.
                            for (const auto object : Repository::lookup_row<B>(&view.get_repository(), view.get_index()))
                                names.push_back(Repository::lookup<ObjectSymbol>(&view.get_repository(), object).name.str());
                            return names;
                        })
                   .def("__eq__", [](const V& lhs, const V& rhs) { return lhs == rhs; })
                   .def("__hash__", [](const V& view) { return zub::Hash<V> {}(view); });
    // Only the lifted action's binding is printed through `to_string`; being in a discarded
    // branch, that call asks nothing of the other types. The rest show their numbers, such as
    // "AxiomBinding(relation=2, row=5)".
    if constexpr (std::is_same_v<B, Action<L>>)
        cls.def("__repr__", [](const V& view) { return to_string(view); });
    else
        cls.def("__repr__", [name](const V& view) { return fmt::format("{}(relation={}, row={})", name, view.get_index().get_relation(), view.get_index().get_row()); });
}

/// Views of values stored inside other records.
template<typename X>
void bind_data_view(nb::module_& m, const char* name)
{
    using V = zub::View<zub::Data<X>, Repository>;
    // A stored value has no index of its own, so the class offers none and the hash is built from
    // the content. The repository's number is mixed in by XOR: a value with content hash 12 hashes
    // to 12 in repository 0 and to 13 in repository 1. The repr shows the class name alone.
    nb::class_<V>(m, name)
        .def("__eq__", [](const V& lhs, const V& rhs) { return lhs == rhs; })
        .def("__hash__", [](const V& view) { return zub::Hash<zub::Data<X>> {}(view.get_data()) ^ view.get_repository().get_index(); })
        .def("__repr__", [name](const V&) { return std::string(name); });
}

// Unlike the views, an index can be made from Python, with nothing checked against a repository.
template<typename X>
void bind_index(nb::module_& m, const char* name)
{
    using I = zub::Index<X>;
    // The argument must fit 32 unsigned bits; a negative or larger number fails the conversion
    // with a TypeError. The value is read-only, which keeps the hash, the number itself, constant
    // while the index is a key in a dict.
    nb::class_<I>(m, name)
        .def(nb::init<std::uint32_t>(), nb::arg("value"))
        .def_ro("value", &I::value)
        .def("__eq__", [](const I& lhs, const I& rhs) { return lhs == rhs; })
        .def("__hash__", [](const I& index) { return index.value; })
        .def("__repr__", [name](const I& index) { return fmt::format("{}({})", name, index.value); });
}
}

// Each native type may be registered once, and conversions find the class by that type, so a type
// without a line here cannot be handed to Python. The names put Lifted or Ground first, then the
// kind of predicate or function, then the record.
void bind_formalism_views(nb::module_& m)
{
    bind_symbol_view<Variable>(m, "Variable");
    bind_symbol_view<ObjectSymbol>(m, "Object");
    bind_symbol_view<Predicate<StaticTag>>(m, "StaticPredicate");
    bind_symbol_view<Predicate<FluentTag>>(m, "FluentPredicate");
    bind_symbol_view<Predicate<DerivedTag>>(m, "DerivedPredicate");
    bind_symbol_view<Atom<L, StaticTag>>(m, "LiftedStaticAtom");
    bind_symbol_view<Atom<L, FluentTag>>(m, "LiftedFluentAtom");
    bind_symbol_view<Atom<L, DerivedTag>>(m, "LiftedDerivedAtom");
    bind_symbol_view<Atom<G, StaticTag>>(m, "GroundStaticAtom");
    bind_symbol_view<Atom<G, FluentTag>>(m, "GroundFluentAtom");
    bind_symbol_view<Atom<G, DerivedTag>>(m, "GroundDerivedAtom");
    bind_symbol_view<Literal<L, StaticTag>>(m, "LiftedStaticLiteral");
    bind_symbol_view<Literal<L, FluentTag>>(m, "LiftedFluentLiteral");
    bind_symbol_view<Literal<L, DerivedTag>>(m, "LiftedDerivedLiteral");
    bind_symbol_view<Literal<G, StaticTag>>(m, "GroundStaticLiteral");
    bind_symbol_view<Literal<G, FluentTag>>(m, "GroundFluentLiteral");
    bind_symbol_view<Literal<G, DerivedTag>>(m, "GroundDerivedLiteral");
    bind_symbol_view<Function<StaticTag>>(m, "StaticFunction");
    bind_symbol_view<Function<FluentTag>>(m, "FluentFunction");
    bind_symbol_view<Function<AuxiliaryTag>>(m, "AuxiliaryFunction");
    bind_symbol_view<FunctionTerm<L, StaticTag>>(m, "LiftedStaticFunctionTerm");
    bind_symbol_view<FunctionTerm<L, FluentTag>>(m, "LiftedFluentFunctionTerm");
    bind_symbol_view<FunctionTerm<L, AuxiliaryTag>>(m, "LiftedAuxiliaryFunctionTerm");
    bind_symbol_view<FunctionTerm<G, StaticTag>>(m, "GroundStaticFunctionTerm");
    bind_symbol_view<FunctionTerm<G, FluentTag>>(m, "GroundFluentFunctionTerm");
    bind_symbol_view<FunctionTerm<G, AuxiliaryTag>>(m, "GroundAuxiliaryFunctionTerm");
    // Values of function terms are bound for ground terms only.
    bind_symbol_view<FunctionTermValue<G, StaticTag>>(m, "GroundStaticFunctionTermValue");
    bind_symbol_view<FunctionTermValue<G, FluentTag>>(m, "GroundFluentFunctionTermValue");
    bind_symbol_view<FunctionTermValue<G, AuxiliaryTag>>(m, "GroundAuxiliaryFunctionTermValue");
    bind_symbol_view<UnaryOperator<L>>(m, "LiftedUnaryOperator");
    bind_symbol_view<BinaryOperator<L, ArithmeticOperatorKind>>(m, "LiftedArithmeticBinaryOperator");
    bind_symbol_view<MultiOperator<L>>(m, "LiftedMultiOperator");
    bind_symbol_view<BinaryOperator<L, BooleanOperatorKind>>(m, "LiftedBooleanBinaryOperator");
    bind_symbol_view<UnaryOperator<G>>(m, "GroundUnaryOperator");
    bind_symbol_view<BinaryOperator<G, ArithmeticOperatorKind>>(m, "GroundArithmeticBinaryOperator");
    bind_symbol_view<MultiOperator<G>>(m, "GroundMultiOperator");
    bind_symbol_view<BinaryOperator<G, BooleanOperatorKind>>(m, "GroundBooleanBinaryOperator");
    // Numeric effects, like their operators further down, are bound for fluent and auxiliary
    // functions, with no static variant.
    bind_symbol_view<NumericEffect<L, FluentTag>>(m, "LiftedFluentNumericEffect");
    bind_symbol_view<NumericEffect<L, AuxiliaryTag>>(m, "LiftedAuxiliaryNumericEffect");
    bind_symbol_view<NumericEffect<G, FluentTag>>(m, "GroundFluentNumericEffect");
    bind_symbol_view<NumericEffect<G, AuxiliaryTag>>(m, "GroundAuxiliaryNumericEffect");
    bind_symbol_view<ConditionalEffect<L>>(m, "LiftedConditionalEffect");
    bind_symbol_view<ConditionalEffect<G>>(m, "GroundConditionalEffect");
    bind_symbol_view<ConjunctiveEffect<L>>(m, "LiftedConjunctiveEffect");
    bind_symbol_view<ConjunctiveEffect<G>>(m, "GroundConjunctiveEffect");
    bind_symbol_view<Action<L>>(m, "LiftedAction");
    bind_symbol_view<Action<G>>(m, "GroundAction");
    bind_symbol_view<Axiom<L>>(m, "LiftedAxiom");
    bind_symbol_view<Axiom<G>>(m, "GroundAxiom");
    bind_symbol_view<Metric>(m, "Metric");
    bind_symbol_view<Domain>(m, "Domain");
    bind_symbol_view<Task<L>>(m, "LiftedTask");
    bind_symbol_view<Task<G>>(m, "GroundTask");
    bind_symbol_view<FDRVariable<FluentTag>>(m, "FluentFDRVariable");
    bind_symbol_view<ConjunctiveCondition<L>>(m, "LiftedConjunctiveCondition");
    bind_symbol_view<ConjunctiveCondition<G>>(m, "GroundConjunctiveCondition");

    // These share their template arguments with symbol views above but are different native types:
    // `StaticPredicate` views the predicate's record, `StaticPredicateBinding` one row of its
    // relation.
    bind_binding_view<Predicate<StaticTag>>(m, "StaticPredicateBinding");
    bind_binding_view<Predicate<FluentTag>>(m, "FluentPredicateBinding");
    bind_binding_view<Predicate<DerivedTag>>(m, "DerivedPredicateBinding");
    bind_binding_view<Function<StaticTag>>(m, "StaticFunctionBinding");
    bind_binding_view<Function<FluentTag>>(m, "FluentFunctionBinding");
    bind_binding_view<Function<AuxiliaryTag>>(m, "AuxiliaryFunctionBinding");
    // Here a lifted action or axiom takes the place of the relation. `ActionBinding` is the one
    // that takes the `to_string` branch.
    bind_binding_view<Action<L>>(m, "ActionBinding");
    bind_binding_view<Axiom<L>>(m, "AxiomBinding");

    // These are compared and hashed by value and have no `get_index`; code that needs a number has
    // to start from the record that holds them.
    bind_data_view<Term>(m, "TermData");
    bind_data_view<FunctionExpression<L>>(m, "LiftedFunctionExpression");
    bind_data_view<FunctionExpression<G>>(m, "GroundFunctionExpression");
    bind_data_view<ArithmeticOperator<L>>(m, "LiftedArithmeticOperator");
    bind_data_view<ArithmeticOperator<G>>(m, "GroundArithmeticOperator");
    bind_data_view<BooleanOperator<L>>(m, "LiftedBooleanOperator");
    bind_data_view<BooleanOperator<G>>(m, "GroundBooleanOperator");
    bind_data_view<NumericEffectOperator<L, FluentTag>>(m, "LiftedFluentNumericEffectOperator");
    bind_data_view<NumericEffectOperator<L, AuxiliaryTag>>(m, "LiftedAuxiliaryNumericEffectOperator");
    bind_data_view<NumericEffectOperator<G, FluentTag>>(m, "GroundFluentNumericEffectOperator");
    bind_data_view<NumericEffectOperator<G, AuxiliaryTag>>(m, "GroundAuxiliaryNumericEffectOperator");
    bind_data_view<FDRFact<FluentTag>>(m, "FDRFact");

    // One class per predicate kind keeps the numbers apart: a `StaticPredicateIndex(3)` is not
    // accepted where a `FluentPredicateIndex` is expected, though both hold 3.
    bind_index<Predicate<StaticTag>>(m, "StaticPredicateIndex");
    bind_index<Predicate<FluentTag>>(m, "FluentPredicateIndex");
    bind_index<Predicate<DerivedTag>>(m, "DerivedPredicateIndex");
    bind_index<ObjectSymbol>(m, "ObjectIndex");
}
}
