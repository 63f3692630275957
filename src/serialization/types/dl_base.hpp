#pragma once

// The Base family's constructors: the first group of the native type list.

#include "kr/dl/constructor_repository.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

template<typename X>
using BaseView = View<Index<X>, talvo::kr::dl::BasicConstructorRepository<talvo::kr::BaseFamilyTag>>;

using BaseConceptBot = BaseView<talvo::kr::dl::Concept<talvo::kr::BaseFamilyTag, talvo::kr::dl::BotTag>>;

extern NativeType const base_concept_bot;

}

namespace zub::serialization
{
template<>
inline constexpr NativeType const* declaration_of<types::BaseConceptBot> = &types::base_concept_bot;
}
