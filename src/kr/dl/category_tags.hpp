#pragma once

namespace talvo::kr::dl
{

/// The four categories of description-logic constructors and of their denotations.
struct ConceptTag
{
};
struct RoleTag
{
};
struct BooleanTag
{
};
struct NumericalTag
{
};

}
