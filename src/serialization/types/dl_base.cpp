#include "serialization/types/dl_base.hpp"
#include "serialization/types/groups.hpp"

namespace zub::serialization::types
{

// The bottom concept has no columns: its rows are empty objects.
constinit NativeType const base_concept_bot = table_type<BaseConceptBot>({});

std::span<NativeType const* const> base_constructor_types()
{
    static constexpr NativeType const* members[] = { &base_concept_bot };
    return members;
}

}
