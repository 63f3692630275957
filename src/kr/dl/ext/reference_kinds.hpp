#pragma once

// The kinds that the Ext family adds to the Base kinds: each refers to one
// declaration of the same repository (a register or a call argument) and
// stands for its value when evaluated. Their text is the keyword and the
// declaration's name as one name token (kr/name_text.hpp); they count 1 in
// the syntactic complexity.

#include "kr/dl/constructors.hpp"
#include "kr/dl/ext/declarations.hpp"

#include <string_view>

namespace talvo::kr::dl
{

template<typename F>
struct KindTraits<Concept<F, RegisterTag>>
{
    using Layout = semantics::ReferenceData<Concept<F, RegisterTag>, Register<ConceptTag>>;
    static constexpr std::string_view keyword = "c_register";
};

template<typename F>
struct KindTraits<Concept<F, ArgumentTag<ConceptTag>>>
{
    using Layout = semantics::ReferenceData<Concept<F, ArgumentTag<ConceptTag>>, Argument<ConceptTag>>;
    static constexpr std::string_view keyword = "c_argument";
};

template<typename F>
struct KindTraits<Role<F, RegisterTag>>
{
    using Layout = semantics::ReferenceData<Role<F, RegisterTag>, Register<RoleTag>>;
    static constexpr std::string_view keyword = "r_register";
};

template<typename F>
struct KindTraits<Role<F, ArgumentTag<RoleTag>>>
{
    using Layout = semantics::ReferenceData<Role<F, ArgumentTag<RoleTag>>, Argument<RoleTag>>;
    static constexpr std::string_view keyword = "r_argument";
};

template<typename F>
struct KindTraits<Boolean<F, ArgumentTag<BooleanTag>>>
{
    using Layout = semantics::ReferenceData<Boolean<F, ArgumentTag<BooleanTag>>, Argument<BooleanTag>>;
    static constexpr std::string_view keyword = "b_argument";
};

template<typename F>
struct KindTraits<Numerical<F, ArgumentTag<NumericalTag>>>
{
    using Layout = semantics::ReferenceData<Numerical<F, ArgumentTag<NumericalTag>>, Argument<NumericalTag>>;
    static constexpr std::string_view keyword = "n_argument";
};

}
