#pragma once

// The policy types that the policy repositories intern, named here so that a
// family's repository type is fixed before the types are filled in.

#include "foundation/type_list.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/families.hpp"

namespace talvo::kr
{
/// Marks policy types whose features are description-logic constructors.
struct DlTag
{
};
}

namespace talvo::kr::uns
{
struct ClassifierLiteral;
struct ClassifierClause;
struct Classifier;
}

namespace talvo::kr::ps
{
namespace dl
{
struct BooleanFeature;
struct NumericalFeature;
struct Positive;
struct Negative;
struct EqualZero;
struct GreaterZero;
struct Unchanged;
struct Increases;
struct Decreases;
}

template<typename F, typename X>
struct Feature;
template<typename F, typename D, typename X>
struct ConcreteFeature;
template<typename F>
struct ConditionVariant;
template<typename F, typename D>
struct ConcreteConditionVariant;
template<typename F, typename D, typename X, typename K>
struct ConcreteCondition;
template<typename F>
struct EffectVariant;
template<typename F, typename D>
struct ConcreteEffectVariant;
template<typename F, typename D, typename X, typename K>
struct ConcreteEffect;
template<typename F>
struct Rule;

namespace base
{
struct Sketch;
}

namespace ext
{
template<typename C>
struct LoadTag;
struct SketchTag;
struct DoTag;
struct CallTag;
template<typename C>
struct ChooseTag;
template<typename K>
struct Rule;
struct MemoryState;
struct ModuleSymbol;
struct Module;
struct ModuleProgram;
}

namespace ext
{
/// The seven module rule kinds, in the order of their tables and of the
/// alternatives of the rule variant.
using RuleKinds = zub::TypeList<Rule<LoadTag<kr::dl::ConceptTag>>,
                                Rule<LoadTag<kr::dl::RoleTag>>,
                                Rule<SketchTag>,
                                Rule<DoTag>,
                                Rule<CallTag>,
                                Rule<ChooseTag<kr::dl::ConceptTag>>,
                                Rule<ChooseTag<kr::dl::RoleTag>>>;
}

/// The concrete condition kinds of family F, in the order of their variant's
/// alternatives and of the repository's tables.
template<typename F, typename D>
using ConditionKinds = zub::TypeList<ConcreteCondition<F, D, dl::BooleanFeature, dl::Positive>,
                                     ConcreteCondition<F, D, dl::BooleanFeature, dl::Negative>,
                                     ConcreteCondition<F, D, dl::NumericalFeature, dl::EqualZero>,
                                     ConcreteCondition<F, D, dl::NumericalFeature, dl::GreaterZero>>;

/// The concrete effect kinds of family F, likewise.
template<typename F, typename D>
using EffectKinds = zub::TypeList<ConcreteEffect<F, D, dl::BooleanFeature, dl::Positive>,
                                  ConcreteEffect<F, D, dl::BooleanFeature, dl::Negative>,
                                  ConcreteEffect<F, D, dl::BooleanFeature, dl::Unchanged>,
                                  ConcreteEffect<F, D, dl::NumericalFeature, dl::Increases>,
                                  ConcreteEffect<F, D, dl::NumericalFeature, dl::Decreases>,
                                  ConcreteEffect<F, D, dl::NumericalFeature, dl::Unchanged>>;

namespace detail
{
/// The conditions and effects of family F, in table order.
template<typename F>
using ConditionEffectTypes = zub::concat_t<zub::TypeList<ConditionVariant<F>, ConcreteConditionVariant<F, DlTag>>,
                                           ConditionKinds<F, DlTag>,
                                           zub::TypeList<EffectVariant<F>, ConcreteEffectVariant<F, DlTag>>,
                                           EffectKinds<F, DlTag>>;

using BasePolicyTypes = zub::concat_t<zub::TypeList<Feature<BaseFamilyTag, dl::BooleanFeature>,
                                                    Feature<BaseFamilyTag, dl::NumericalFeature>,
                                                    ConcreteFeature<BaseFamilyTag, DlTag, dl::BooleanFeature>,
                                                    ConcreteFeature<BaseFamilyTag, DlTag, dl::NumericalFeature>>,
                                      ConditionEffectTypes<BaseFamilyTag>,
                                      zub::TypeList<Rule<BaseFamilyTag>, base::Sketch>>;

using ExtFeatureTypes = zub::TypeList<Feature<ExtFamilyTag, kr::dl::ConceptTag>,
                                     Feature<ExtFamilyTag, kr::dl::RoleTag>,
                                     Feature<ExtFamilyTag, dl::BooleanFeature>,
                                     Feature<ExtFamilyTag, dl::NumericalFeature>,
                                     ConcreteFeature<ExtFamilyTag, DlTag, kr::dl::ConceptTag>,
                                     ConcreteFeature<ExtFamilyTag, DlTag, kr::dl::RoleTag>,
                                     ConcreteFeature<ExtFamilyTag, DlTag, dl::BooleanFeature>,
                                     ConcreteFeature<ExtFamilyTag, DlTag, dl::NumericalFeature>>;

/// The Ext repository also holds the Base types its modules' sketch rules use.
using ExtPolicyTypes = zub::concat_t<BasePolicyTypes,
                                     ExtFeatureTypes,
                                     ConditionEffectTypes<ExtFamilyTag>,
                                     zub::TypeList<Rule<ExtFamilyTag>>,
                                     ext::RuleKinds,
                                     zub::TypeList<ext::MemoryState, ext::ModuleSymbol, ext::Module, ext::ModuleProgram>>;

using UnsPolicyTypes = zub::TypeList<ConcreteFeature<UnsFamilyTag, DlTag, dl::BooleanFeature>,
                                     Feature<UnsFamilyTag, dl::BooleanFeature>,
                                     uns::ClassifierLiteral,
                                     uns::ClassifierClause,
                                     uns::Classifier>;
}

/// The policy types of family F, in the order of the family repository's tables.
template<typename F>
struct PolicyTypesOf;

template<>
struct PolicyTypesOf<BaseFamilyTag>
{
    using type = detail::BasePolicyTypes;
    static_assert(type::size == 20);
};

template<>
struct PolicyTypesOf<ExtFamilyTag>
{
    using type = detail::ExtPolicyTypes;
    static_assert(type::size == 54);
};

template<>
struct PolicyTypesOf<UnsFamilyTag>
{
    using type = detail::UnsPolicyTypes;
    static_assert(type::size == 5);
};

/// The types that family F's policy repository has tables for, in the order
/// of `PolicyTypesOf<F>`: the types whose records are defined. A family's
/// tables arrive with its records.
template<typename F>
struct TableTypesOf
{
    using type = zub::TypeList<>;
};

template<>
struct TableTypesOf<BaseFamilyTag>
{
    using type = detail::BasePolicyTypes;
};

template<>
struct TableTypesOf<ExtFamilyTag>
{
    using type = zub::concat_t<detail::BasePolicyTypes,
                               detail::ExtFeatureTypes,
                               detail::ConditionEffectTypes<ExtFamilyTag>,
                               zub::TypeList<Rule<ExtFamilyTag>>,
                               ext::RuleKinds,
                               zub::TypeList<ext::MemoryState, ext::ModuleSymbol>>;
};

template<>
struct TableTypesOf<UnsFamilyTag>
{
    using type = detail::UnsPolicyTypes;
};

}
