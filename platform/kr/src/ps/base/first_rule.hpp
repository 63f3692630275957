#pragma once

// The rule that labels a transition under a sketch, as the search's subgoal
// test and the successor expander's `matching_rule` both read it.

#include "kr/ps/base/parse.hpp"
#include "kr/ps/transitions.hpp"

#include <optional>

namespace talvo::kr::ps::base
{

/// The first rule of the sketch, in stored order, that holds on the
/// transition of `context`; none when no rule holds (always for a sketch
/// without rules). What a rule test throws passes through.
template<typename T>
std::optional<zub::Index<Rule<BaseFamilyTag>>> first_rule_that_holds(const SketchView& sketch, const TransitionContext<T>& context)
{
    const auto& repository = sketch.get_repository();
    for (const auto rule : sketch.get_data().rules)
    {
        if (rule_holds(repository, rule, context))
        {
            return rule;
        }
    }
    return std::nullopt;
}

}
