#pragma once

// Evaluating Ext features during module-program execution: on a planning
// state, with the register values and call arguments of a call frame, using
// an environment's builder, denotation repository and working lists. One
// description-logic evaluation context is made on the stack per evaluation:
// a copy of the state, spans over the frame's argument lists (nothing
// copied) and a copy of the frame's register block. Nothing is cached:
// repeated evaluations meet earlier results only through interning.
//
// Errors: a feature or concrete-feature index outside its table
// (`std::out_of_range` "Symbol index not found in local repository."); an
// empty feature variant (`std::runtime_error` "variant::apply: no value");
// a feature whose constructor repository the state's task is not over
// (`std::invalid_argument`, before anything is evaluated: over another task
// of the same reading of the domain "The feature serves the states of
// another task read from the same PlanningDomain as the state's task: make
// its constructor repository from that PlanningDomain, or from the domain of
// the state's task.", over another reading "The state's task was made for
// another PlanningDomain object than the feature's: make both from one
// PlanningDomain."); an environment whose task context's denotation
// repository is not over the state's task (the refusals of the evaluation
// context, `throw_denotations_of_another_task` for another task context of
// the same reading, before anything is evaluated); then the errors of Ext
// evaluation unchanged (register and argument identifiers out of range,
// `std::out_of_range`). On a throw the
// working values are back in the builder. The feature's policy repository is
// not compared with the program's: a feature of another policy repository
// over the same domain evaluates as its own.

#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "kr/ps/ext/execution/context.hpp"
#include "kr/ps/ext/execution/environment.hpp"
#include "kr/ps/ext/execution/errors.hpp"
#include "kr/ps/features.hpp"
#include "kr/ps/operations.hpp"

namespace talvo::kr::ps::ext
{

template<typename X>
using FeatureView = ExtPolicyView<Feature<ExtFamilyTag, X>>;

template<typename X>
using FeatureDenotationView = kr::dl::semantics::DenotationView<FeatureCategory<X>>;

/// The denotation of `feature` on `state` with the registers and arguments
/// of `frame`, interned in the environment's denotation repository (an equal
/// denotation gives the stored index). The one native evaluation of module
/// features: the Python entries and the successor expander call it.
template<typename X, typename T>
FeatureDenotationView<X> evaluate_feature_denotation(const FeatureView<X>& feature, const StateView<T>& state, const CallFrame<T>& frame, EvaluationEnvironment<T>& environment)
{
    const auto& policies = feature.get_repository();
    const auto concrete = concrete_feature_of(policies, feature.get_index());
    const auto& record = policies[concrete];
    const auto& constructors = *policies.get_dl_repository();
    const auto& layer = *constructors.get_formalism_repository();
    if (!kr::dl::semantics::is_over_layer(state, &layer))
    {
        kr::dl::semantics::refuse_state_over(state, layer, "feature", "its constructor repository");
    }
    const kr::dl::semantics::ContextArguments arguments { frame.arguments.concepts, frame.arguments.roles, frame.arguments.booleans, frame.arguments.numericals };
    const kr::dl::semantics::EvaluationContext<ExtFamilyTag, T> context(state, environment.builder, environment.denotation_repository, arguments, frame.registers);
    return kr::dl::semantics::evaluate(constructors, record.feature, context, environment.scratch);
}

/// The value of a boolean (`bool`) or numerical (unsigned 32-bit,
/// 0xFFFFFFFF infinite) feature, read from its interned denotation.
template<typename X, typename T>
FeatureValue<X> evaluate(const FeatureView<X>& feature, const StateView<T>& state, const CallFrame<T>& frame, EvaluationEnvironment<T>& environment)
{
    return evaluate_feature_denotation(feature, state, frame, environment).get_data().value;
}

/// The same on the context's current planning state and frame.
template<typename X, typename T>
FeatureDenotationView<X> evaluate_feature_denotation(const FeatureView<X>& feature, const EvaluationContext<T>& context, EvaluationEnvironment<T>& environment)
{
    return evaluate_feature_denotation(feature, context.get_state(), context.get_frame(), environment);
}

template<typename X, typename T>
FeatureValue<X> evaluate(const FeatureView<X>& feature, const EvaluationContext<T>& context, EvaluationEnvironment<T>& environment)
{
    return evaluate(feature, context.get_state(), context.get_frame(), environment);
}

// Compiled once per tag and category, in the core library.
#define TALVO_KR_PS_EXT_FEATURE_EVALUATION(PREFIX, T)                                                                                                         \
    PREFIX template FeatureDenotationView<kr::dl::ConceptTag> evaluate_feature_denotation(                                                                  \
        const FeatureView<kr::dl::ConceptTag>&, const StateView<T>&, const CallFrame<T>&, EvaluationEnvironment<T>&);                                       \
    PREFIX template FeatureDenotationView<kr::dl::RoleTag> evaluate_feature_denotation(                                                                     \
        const FeatureView<kr::dl::RoleTag>&, const StateView<T>&, const CallFrame<T>&, EvaluationEnvironment<T>&);                                          \
    PREFIX template FeatureDenotationView<ps::dl::BooleanFeature> evaluate_feature_denotation(                                                                  \
        const FeatureView<ps::dl::BooleanFeature>&, const StateView<T>&, const CallFrame<T>&, EvaluationEnvironment<T>&);                                       \
    PREFIX template FeatureDenotationView<ps::dl::NumericalFeature> evaluate_feature_denotation(                                                                \
        const FeatureView<ps::dl::NumericalFeature>&, const StateView<T>&, const CallFrame<T>&, EvaluationEnvironment<T>&);

TALVO_KR_PS_EXT_FEATURE_EVALUATION(extern, qel::GroundTag)
TALVO_KR_PS_EXT_FEATURE_EVALUATION(extern, qel::LiftedTag)

}
