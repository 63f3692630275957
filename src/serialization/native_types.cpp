/*
 * Copies the groups' type pointers one after another into a single list on the first call and
 * returns a view of that same list on each call, so a type's position follows from its group's
 * place and its own place within the group.
 */
#include "serialization/native_types.hpp"

#include "serialization/types/groups.hpp"

#include <vector>

namespace zub::serialization
{

std::span<NativeType const* const> native_types()
{
    // Built once, even when first calls race, and never changed afterwards; the returned span
    // points into it, so a non-static list would leave callers with a dangling view.
    static const std::vector<NativeType const*> list = []
    {
        // The groups in their fixed order.
        const std::span<NativeType const* const> groups[] = {
            types::base_constructor_types(),
            types::ext_constructor_types(),
            types::uns_constructor_types(),
            types::denotation_types(),
            types::base_policy_types(),
            types::ext_policy_types(),
            types::ext_module_types(),
            types::uns_policy_types(),
            types::execution_record_types(),
            types::graph_label_types(),
            types::graph_types(),
            types::formalism_types(),
            types::data_value_types(),
            types::planning_state_types(),
            types::planning_value_types(),
            types::enumeration_types(),
        };
        std::vector<NativeType const*> joined;
        for (const auto group : groups)
            joined.insert(joined.end(), group.begin(), group.end());
        return joined;
    }();
    return list;
}

}
