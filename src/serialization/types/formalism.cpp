#include "serialization/types/formalism.hpp"
#include "serialization/types/groups.hpp"
#include "serialization/types/planning.hpp"

#include <vector>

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

namespace
{
/// The declared members of a list of planning types, in its order.
template<typename... V>
std::vector<NativeType const*> declared(TypeList<V...>)
{
    std::vector<NativeType const*> members;
    ((declaration_of<V> != nullptr ? members.push_back(declaration_of<V>) : void()), ...);
    return members;
}
}

std::span<NativeType const* const> formalism_types()
{
    static const std::vector<NativeType const*> members = declared(concat_t<PlanningSymbolViews, PlanningBindingViews> {});
    return members;
}

std::span<NativeType const* const> data_value_types()
{
    static const std::vector<NativeType const*> members = declared(PlanningDataViews {});
    return members;
}

}
