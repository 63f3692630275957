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

/// `Macro(Extern, Family, C)` for each category tag C in category order: the
/// explicit instantiations of a family's per-category templates.
#define TALVO_KR_DL_FOR_EACH_CATEGORY(Macro, Extern, Family)                                                                                       \
    Macro(Extern, Family, ConceptTag) Macro(Extern, Family, RoleTag) Macro(Extern, Family, BooleanTag) Macro(Extern, Family, NumericalTag)
