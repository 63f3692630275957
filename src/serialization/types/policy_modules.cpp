#include "serialization/types/groups.hpp"
#include "serialization/types/policy_declarations.hpp"

namespace zub::serialization::types
{

// The Ext repository's rule variants, module rule kinds, memory states, module
// symbols, modules and programs, in the order of its type list; registers and
// arguments are viewed over its Ext constructor repository.
constinit PolicyDeclarations<ExtModuleGroup> const ext_module_declarations = policy_declarations::make_declarations<ExtModuleGroup>();

std::span<NativeType const* const> ext_module_types() { return policy_declarations::Members<ExtModuleGroup>::list; }

}
