#include "serialization/types/formalism.hpp"
#include "serialization/types/groups.hpp"
#include "serialization/types/predicates.hpp"

namespace zub::serialization::types
{

namespace
{
/// An object's stored name, read from the first layer from the view's own
/// outwards that holds the object.
const String& object_name(const ObjectView& view)
{
    return qel::formalism::Repository::lookup<qel::formalism::ObjectSymbol>(view.repository, view.index.value).name;
}

constexpr Column object_columns[] = { column<ObjectView, &object_name>("name") };
}

constinit NativeType const object_view = table_type<ObjectView>(object_columns);

std::span<NativeType const* const> formalism_types()
{
    // The variable view stands before the object view, the predicate views
    // right after it, the other symbols and the relation bindings after them.
    static constexpr NativeType const* members[] = { &object_view, &static_predicate_view, &fluent_predicate_view, &derived_predicate_view };
    return members;
}

}
