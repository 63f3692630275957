/*
 * Checks that the features named by the conditions and effects of a sketch's rules agree with the
 * sketch's own feature lists, passing each one to check_named_feature.
 */
#include "kr/ps/record_checks.hpp"

#include "kr/ps/base/sketch.hpp"
#include "kr/ps/record_lookup.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/rule.hpp"

namespace talvo::kr::ps
{

void check_record(const Repository<BaseFamilyTag>& repository, const zub::Data<base::Sketch>& sketch)
{
    // The feature kind picks the list: boolean features are looked up among boolean_features, all
    // others among numerical_features.
    const auto named = [&]<typename X>(zub::Index<Feature<BaseFamilyTag, X>> feature)
    {
        if constexpr (std::is_same_v<X, dl::BooleanFeature>)
            check_named_feature(repository, "sketch", sketch.boolean_features, feature);
        else
            check_named_feature(repository, "sketch", sketch.numerical_features, feature);
    };
    for (const auto index : sketch.rules)
    {
        const auto* rule = find_record(repository, index);
        // An index without a record offers no conditions or effects to visit, so the loop goes on
        // with the next rule.
        if (!rule)
        {
            continue;
        }
        for (const auto condition : rule->conditions)
        {
            visit_atom_feature(repository, condition, named);
        }
        for (const auto effect : rule->effects)
        {
            visit_atom_feature(repository, effect, named);
        }
    }
}

}
