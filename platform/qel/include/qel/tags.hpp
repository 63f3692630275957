#pragma once

namespace qel
{
/// Selects the ground form of a planning type (actions, atoms and tasks over objects).
struct GroundTag
{
};

/// Selects the lifted form of a planning type (schemas over variables).
struct LiftedTag
{
};
}

namespace qel::formalism
{
struct StaticTag
{
};
struct FluentTag
{
};
struct DerivedTag
{
};
struct AuxiliaryTag
{
};
struct ObjectTag
{
};
}
