// Looks up the planning library's classes from a binary other than duvur's,
// as _vurevoz does: by native type through the shared binding runtime.
#include "qel/execution_context.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/search_status.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <typeinfo>

namespace nb = nanobind;
using namespace qel;
using namespace qel::formalism;
using namespace qel::formalism::planning;

namespace
{
template<typename... Ts>
void collect_missing(std::vector<std::string>& missing)
{
    ((nb::type<Ts>().is_valid() ? void() : missing.push_back(typeid(Ts).name())), ...);
}

template<typename... S>
void collect_symbol_views(zub::TypeList<S...>, std::vector<std::string>& missing)
{
    collect_missing<zub::View<zub::Index<S>, Repository>...>(missing);
}

template<typename... B>
void collect_binding_views(zub::TypeList<B...>, std::vector<std::string>& missing)
{
    collect_missing<zub::View<BindingIndex<B>, Repository>...>(missing);
}

template<typename... X>
void collect_data_views(std::vector<std::string>& missing)
{
    collect_missing<zub::View<zub::Data<X>, Repository>...>(missing);
}

template<typename T>
void collect_variant(std::vector<std::string>& missing)
{
    collect_missing<qel::planning::StateView<T>, PlanningTask<T>, qel::planning::Task<T>, qel::planning::Node<T>, qel::planning::LabeledNode<T>, qel::planning::Plan<T>,
                    qel::planning::AxiomEvaluator<T>, qel::planning::StateRepository<T>, qel::planning::SuccessorGenerator<T>>(missing);
}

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

template<typename... S>
std::vector<std::string> empty_stores(zub::TypeList<S...>, const Repository* layer)
{
    std::vector<std::string> empty;
    const auto count = [layer](auto tag)
    {
        using X = decltype(tag);
        std::uint64_t total = 0;
        for (const auto* current = layer; current != nullptr; current = current->get_parent())
            total += current->get_store<X>().size();
        return total;
    };
    ((count(S {}) == 0 ? empty.push_back(typeid(S).name()) : void()), ...);
    return empty;
}

NB_MODULE(_planning_probe, m)
{
    m.def("empty_symbol_stores",
          [](const PlanningTask<GroundTag>& task) { return empty_stores(Repository::Symbols::Types {}, task.get_repository().get()); },
          "Mangled names of the symbol types with no record in the task's layers.");
    m.def("missing_types", &missing_types, "Mangled names of the planning types without a registered class.");
    m.def("repository_use_count", [](const qel::planning::StateView<GroundTag>& state) { return state.get_state_repository().use_count(); });
    m.def("identifying_members", [](const qel::planning::StateView<LiftedTag>& state) { return state.identifying_members(); });
}
