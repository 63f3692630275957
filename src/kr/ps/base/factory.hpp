#pragma once

#include "kr/ps/base/parse.hpp"
#include "kr/ps/base/references.hpp"

#include <string>

namespace talvo::kr::ps::base::dl
{

/// Made by the kr library. Makes the empty sketch and the reference
/// sketches: each is the sketch of a fixed description in the printed text
/// form, so that printing a sketch made in a fresh repository gives its
/// description back. The descriptions name predicates, never objects, and
/// touch no repository; a domain without one of a sketch's predicates makes
/// its creator throw `UndefinedSymbolError`. The descriptions come from
/// `SketchDescriptions`.
struct SketchFactory : SketchDescriptions
{
    static SketchView create_empty(PolicyRepository& repository);
    static SketchView create(SketchSpecification specification, DomainView domain, PolicyRepository& repository);

    static SketchView create_gripper_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository);
    static SketchView create_blocks3ops_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository);
    static SketchView create_spanner_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository);
    static SketchView create_delivery_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository);
};

}
