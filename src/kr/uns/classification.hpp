/*
 * Walks a classifier's clauses as a disjunction of conjunctions, stopping as soon as the answer is
 * settled; a unit that includes this instantiates `classify` explicitly for its state tag.
 */
#pragma once

// The definition of `classify`, for the units that compile it once per
// state kind.

#include "kr/dl/semantics/planning_state.hpp"
#include "kr/uns/classify.hpp"

namespace talvo::kr::uns
{

template<typename T>
bool classify(const Repository& repository, zub::Index<Classifier> classifier, const EvaluationContext<T>& context)
{
    const auto& layer = *repository.get_dl_repository()->get_formalism_repository();
    if (!context.is_over(&layer))
    {
        dl::semantics::refuse_state_over(context.get_state(), layer, "classifier", "its constructor repository");
    }
    for (const auto clause : repository[classifier].clauses)
    {
        bool holds = true;
        for (const auto literal : repository[clause].literals)
        {
            const auto& record = repository[literal];
            const auto feature = record.feature.apply([](auto index) { return index; });
            // With polarity false, a feature value of true differs and fails the whole clause; a
            // clause without literals never gets here, so `holds` stays true.
            if (ps::feature_value(repository, feature, context) != record.polarity)
            {
                holds = false;
                break;
            }
        }
        if (holds)
        {
            return true;
        }
    }
    return false;
}

}
