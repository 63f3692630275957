#pragma once

// The views of the planning formalism's objects; the other formalism types
// are declared by family (planning.hpp).

#include "qel/formalism/repository.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

template<typename X>
using FormalismView = View<Index<X>, qel::formalism::Repository>;

using ObjectView = FormalismView<qel::formalism::ObjectSymbol>;

extern NativeType const object_view;

}

namespace zub::serialization
{
template<>
inline constexpr NativeType const* declaration_of<types::ObjectView> = &types::object_view;
}
