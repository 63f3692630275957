#pragma once

// The concept-or-role argument of `BooleanNonempty` and `NumericalCount`: one
// child that is either a concept or a role.

#include "foundation/comparison.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/variant_view.hpp"
#include "kr/dl/constructors.hpp"

#include <tuple>

namespace talvo::kr::dl
{

template<typename F>
class BasicConstructorRepository;

/// A concept or a role child of family F: alternative 0 a concept child, 1 a
/// role child (`ChildOf`); empty for neither.
template<typename F>
using ConceptOrRole = zub::Variant<zub::Index<ConceptChild<F>>, zub::Index<RoleChild<F>>>;

/// The record of the kinds whose one field is a concept-or-role argument
/// (`NonemptyTag`, `CountTag`): it compares by the argument, an empty one first.
template<typename Self>
struct ConceptOrRoleData : zub::comparison::Mixin<ConceptOrRoleData<Self>>
{
    zub::Index<Self> index;
    ConceptOrRole<FamilyOf<Self>> arg;

    auto identifying_members() const noexcept { return std::tie(arg); }
    auto identifying_members() noexcept { return std::tie(arg); }
};

/// A stored concept-or-role argument together with its repository.
template<typename F>
using ConceptOrRoleView = zub::View<ConceptOrRole<F>, BasicConstructorRepository<F>>;

}
