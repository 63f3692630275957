/*
 * Holds the texts of the predefined sketches and selects one by its specification. Gripper and
 * delivery share a template that differs in one predicate name, while the others are fixed
 * literals. The predicate names in the texts must exist in the domain they are parsed for, and
 * each rule's atoms must name features declared in the same text.
 */
#include "kr/ps/base/references.hpp"
#include "kr/ps/errors.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace talvo::kr::ps::base::dl
{

// Each description is the printed text of its sketch made in a fresh
// repository: conditions and effects in the order in which they are interned.

namespace
{
/// Pick up something when holding nothing, deliver it when holding it: the
/// sketch of gripper and delivery, which tell what is held by the predicate
/// `carried`; `undelivered` counts what has a goal place and is not there.
std::string pick_and_deliver(std::string_view carried)
{
    // This is a format string, so a literal brace added to it must be doubled. For `undelivered`,
    // take a ball whose goal place is room B: at A its places {A} differ from {B} and it counts,
    // at B they are equal and it does not. While held, with no "at" atom, it has no place and
    // still counts, which is why pick leaves the number unchanged. A ball without a goal place
    // fails the first conjunct.
    return fmt::format(
        R"((:sketch
    (:features
        (:boolean
            (:symbol holding)
            (:expression (b_nonempty (r_atomic_state "{}")))
        )
        (:numerical
            (:symbol undelivered)
            (:expression (n_count (c_and (c_some (r_atomic_goal "at" true) (c_top)) (c_not (c_same_as (r_atomic_state "at") (r_atomic_goal "at" true))))))
        )
    )
    (:rules
        (:rule
            (:symbol pick)
            (:expression
                (:conditions (negative holding))
                (:effects
                    (positive holding)
                    (unchanged undelivered)
                )
            )
        )
        (:rule
            (:symbol deliver)
            (:expression
                (:conditions (positive holding))
                (:effects
                    (negative holding)
                    (decreases undelivered)
                )
            )
        )
    )
)
)",
        carried);
}
}

std::string SketchDescriptions::create_empty_description() { return "(:sketch\n    (:features\n    )\n    (:rules\n    )\n)\n"; }

std::string SketchDescriptions::create_gripper_ferolt_et_al_aaai2021_description() { return pick_and_deliver("carry"); }

std::string SketchDescriptions::create_blocks3ops_ferolt_et_al_aaai2021_description()
{
    // A block is well placed when it and all blocks below it stand on what the goal says. Say the
    // goal is a on b and b on c, but b stands on d: b is misplaced, and so is a, although a is on
    // b as wanted, so the count is 2.
    return R"((:sketch
    (:features
        (:numerical
            (:symbol misplaced)
            (:expression (n_count (c_not (c_all (r_reflexive_transitive_closure (r_atomic_state "on")) (c_same_as (r_atomic_state "on") (r_atomic_goal "on" true))))))
        )
    )
    (:rules
        (:rule
            (:symbol place)
            (:expression
                (:conditions (greater_zero misplaced))
                (:effects (decreases misplaced))
            )
        )
    )
)
)";
}

std::string SketchDescriptions::create_spanner_ferolt_et_al_aaai2021_description()
{
    // `spare` counts useable things that nobody carries: with three useable spanners, one of them
    // carried, it is 2. Both rules have the same condition and are told apart by their effects. No
    // transition fits both, since `loose` stays the same in one and decreases in the other.
    return R"((:sketch
    (:features
        (:numerical
            (:symbol loose)
            (:expression (n_count (c_atomic_state "loose")))
        )
        (:numerical
            (:symbol spare)
            (:expression (n_count (c_and (c_atomic_state "useable") (c_not (c_some (r_inverse (r_atomic_state "carrying")) (c_top))))))
        )
    )
    (:rules
        (:rule
            (:symbol pickup)
            (:expression
                (:conditions (greater_zero loose))
                (:effects
                    (unchanged loose)
                    (decreases spare)
                )
            )
        )
        (:rule
            (:symbol tighten)
            (:expression
                (:conditions (greater_zero loose))
                (:effects
                    (decreases loose)
                    (unchanged spare)
                )
            )
        )
    )
)
)";
}

// Differs from the gripper text in the predicate name and nothing else.
std::string SketchDescriptions::create_delivery_ferolt_et_al_aaai2021_description() { return pick_and_deliver("carrying"); }

std::string SketchDescriptions::create_description(SketchSpecification specification)
{
    switch (specification)
    {
        case SketchSpecification::GRIPPER_FEROLT_ET_AL_AAAI2021:
            return create_gripper_ferolt_et_al_aaai2021_description();
        case SketchSpecification::BLOCKS3OPS_FEROLT_ET_AL_AAAI2021:
            return create_blocks3ops_ferolt_et_al_aaai2021_description();
        case SketchSpecification::SPANNER_FEROLT_ET_AL_AAAI2021:
            return create_spanner_ferolt_et_al_aaai2021_description();
        case SketchSpecification::DELIVERY_FEROLT_ET_AL_AAAI2021:
            return create_delivery_ferolt_et_al_aaai2021_description();
    }
    throw_unknown_sketch_specification();
}

}
