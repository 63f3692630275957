#include "serialization/types/planning_columns.hpp"

namespace zub::serialization::types
{

using qel::formalism::Term;

ViewKey term_key_of(void const* value)
{
    const auto& view = *static_cast<DataView<Term> const*>(value);
    const auto& term = view.data.value;
    std::uint64_t payload = 0;
    switch (term.index())
    {
    case 0:
        payload = term.get<Index<ObjectSymbol>>().value;
        break;
    case 1:
        payload = term.get<std::uint32_t>();
        break;
    default:
        // An empty term cannot be copied into a key: nothing is interned.
        throw_variant_empty();
    }
    return { view.repository, repository_identity(*view.repository), term.index(), payload };
}

constinit PlanningDeclarations<PlanningFamily::symbols> const symbol_declarations = declarations_of(PlanningFamilyMembers<PlanningFamily::symbols> {});

}
