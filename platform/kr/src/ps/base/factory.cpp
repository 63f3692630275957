/*
 * Makes the predefined sketches in a caller's policy repository. A specification selects one
 * method, which takes the sketch's description text and passes it to parse_sketch, so a predefined
 * sketch goes through the same checks as any other text. The empty sketch bypasses the text and
 * needs no domain.
 */
#include "kr/ps/base/factory.hpp"

#include "kr/ps/errors.hpp"

namespace talvo::kr::ps::base::dl
{

SketchView SketchFactory::create_empty(PolicyRepository& repository)
{
    // A default record has empty feature and rule lists, so there is nothing to resolve before it
    // is interned.
    zub::Data<Sketch> empty;
    return SketchView(repository, repository.get_or_create(empty).first);
}

SketchView SketchFactory::create(SketchSpecification specification, DomainView domain, PolicyRepository& repository)
{
    switch (specification)
    {
        case SketchSpecification::GRIPPER_FEROLT_ET_AL_AAAI2021:
            return create_gripper_ferolt_et_al_aaai2021(domain, repository);
        case SketchSpecification::BLOCKS3OPS_FEROLT_ET_AL_AAAI2021:
            return create_blocks3ops_ferolt_et_al_aaai2021(domain, repository);
        case SketchSpecification::SPANNER_FEROLT_ET_AL_AAAI2021:
            return create_spanner_ferolt_et_al_aaai2021(domain, repository);
        case SketchSpecification::DELIVERY_FEROLT_ET_AL_AAAI2021:
            return create_delivery_ferolt_et_al_aaai2021(domain, repository);
    }
    // Each case returns, so this is reached just by a value that is none of the enumerators above.
    throw_unknown_sketch_specification();
}

SketchView SketchFactory::create_gripper_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository)
{
    // The text names the predicates "carry" and "at", which have to be resolved in this domain.
    return parse_sketch(create_gripper_ferolt_et_al_aaai2021_description(), domain, repository);
}

SketchView SketchFactory::create_blocks3ops_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository)
{
    return parse_sketch(create_blocks3ops_ferolt_et_al_aaai2021_description(), domain, repository);
}

SketchView SketchFactory::create_spanner_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository)
{
    return parse_sketch(create_spanner_ferolt_et_al_aaai2021_description(), domain, repository);
}

SketchView SketchFactory::create_delivery_ferolt_et_al_aaai2021(DomainView domain, PolicyRepository& repository)
{
    return parse_sketch(create_delivery_ferolt_et_al_aaai2021_description(), domain, repository);
}

}
