/*
 * Pins two things about the description-logic types: the mangled names of their views, and their
 * places in the list that native_types() returns. Names are compared as whole strings, so a
 * renamed or moved namespace, tag or template argument fails. Places are compared either through
 * the type_info an entry points to or through the address of the entry itself. The Base tables
 * come first in the list and the Ext tables follow directly, so the Ext positions are written as
 * offsets from Base::size.
 */
#include "serialization/native_types.hpp"
#include "serialization/types/dl_constructors.hpp"
#include "serialization/types/denotations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

namespace dl_keys_test
{
namespace
{
namespace dl = talvo::kr::dl;
using talvo::kr::BaseFamilyTag;
using zub::serialization::native_type_of;
using zub::serialization::types::ConstructorView;

template<typename X>
using BaseView = ConstructorView<X, BaseFamilyTag>;

template<typename X>
const zub::serialization::NativeType* base_declaration()
{
    // The address is taken so that tests can ask whether a list entry is this very object, which
    // is stricter than describing the same type.
    return &native_type_of<BaseView<X>>();
}

// The type keys of three Base table types, as the table-type positions 22, 28 and 49 spell them.
TEST(DlTypeKeys, BaseKeysAreTheMangledViewNames)
{
    // S3_ stands for talvo::kr, S4_ for talvo::kr::dl and S6_ for BaseFamilyTag. The closing IS6_E
    // therefore says that the repository has the same family as the concept.
    EXPECT_STREQ(typeid(BaseView<dl::Concept<BaseFamilyTag, dl::OneOfTag>>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl7ConceptINS3_13BaseFamilyTagENS4_8OneOfTagEEEEENS4_26BasicConstructorRepositoryIS6_EEEE");
    EXPECT_STREQ(typeid(BaseView<dl::Role<BaseFamilyTag, dl::AtomicGoalTag<qel::formalism::StaticTag>>>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl4RoleINS3_13BaseFamilyTagENS4_13AtomicGoalTagIN3qel9formalism9StaticTagEEEEEEENS4_"
                 "26BasicConstructorRepositoryIS6_EEEE");
    EXPECT_STREQ(typeid(BaseView<dl::Constructor<BaseFamilyTag, dl::ConceptTag>>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl11ConstructorINS3_13BaseFamilyTagENS4_10ConceptTagEEEEENS4_26BasicConstructorRepositoryIS6_EEEE");
}

// A reference kind and the declaration it names are two table types (positions 77 and 116).
TEST(DlTypeKeys, ExtRegisterKindAndDeclarationKeys)
{
    using talvo::kr::ExtFamilyTag;
    EXPECT_STREQ(typeid(ConstructorView<dl::Concept<ExtFamilyTag, dl::RegisterTag>, ExtFamilyTag>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl7ConceptINS3_12ExtFamilyTagENS4_11RegisterTagEEEEENS4_26BasicConstructorRepositoryIS6_EEEE");
    // Register has no family argument, so S6_ would be ConceptTag here. The family first appears
    // in the repository's argument and is spelled out there.
    EXPECT_STREQ(typeid(ConstructorView<dl::Register<dl::ConceptTag>, ExtFamilyTag>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl8RegisterINS4_10ConceptTagEEEEENS4_26BasicConstructorRepositoryINS3_12ExtFamilyTagEEEEE");
    const auto list = zub::serialization::native_types();
    using Base = dl::ConstructorTables<talvo::kr::BaseFamilyTag>;
    using Ext = dl::ConstructorTables<ExtFamilyTag>;
    EXPECT_TRUE(*list[Base::size]->type == typeid(ConstructorView<dl::Concept<ExtFamilyTag, dl::BotTag>, ExtFamilyTag>));
    // The offset 24 counts within the Ext tables, so an Ext type inserted ahead of this one breaks
    // the check, while a longer Base block does not.
    EXPECT_TRUE(*list[Base::size + 24]->type == typeid(ConstructorView<dl::Concept<ExtFamilyTag, dl::RegisterTag>, ExtFamilyTag>));
    EXPECT_TRUE(*list[Base::size + Ext::size - 2]->type == typeid(ConstructorView<dl::Register<dl::ConceptTag>, ExtFamilyTag>));
}

// The Uns Count kind, an Uns handle and a denotation, keyed by their mangled names.
TEST(DlTypeKeys, UnsAndDenotationKeys)
{
    using talvo::kr::UnsFamilyTag;
    EXPECT_STREQ(typeid(ConstructorView<dl::Numerical<UnsFamilyTag, dl::CountTag>, UnsFamilyTag>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl9NumericalINS3_12UnsFamilyTagENS4_8CountTagEEEEENS4_26BasicConstructorRepositoryIS6_EEEE");
    EXPECT_STREQ(typeid(ConstructorView<dl::Constructor<UnsFamilyTag, dl::BooleanTag>, UnsFamilyTag>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl11ConstructorINS3_12UnsFamilyTagENS4_10BooleanTagEEEEENS4_26BasicConstructorRepositoryIS6_EEEE");
    // Neither the denotation nor its repository takes a family tag, so one key serves denotations
    // whatever family they were evaluated from.
    EXPECT_STREQ(typeid(dl::semantics::DenotationView<dl::RoleTag>).name(),
                 "N3zub4ViewINS_5IndexIN5talvo2kr2dl9semantics10DenotationINS4_7RoleTagEEEEENS5_20DenotationRepositoryEEE");
}

// Every Base record type is declared by its own view type, in table order at the front of the list.
TEST(DlTypeKeys, BaseDeclarationsLeadTheNativeTypeList)
{
    const auto list = zub::serialization::native_types();
    using Tables = dl::ConstructorTables<BaseFamilyTag>;
    // An assertion that ends the test, because the indexing below relies on the list being at
    // least this long.
    ASSERT_GE(list.size(), Tables::size);
    // The extra parentheses keep the comma inside the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(list[0], (base_declaration<dl::Concept<BaseFamilyTag, dl::BotTag>>()));
    EXPECT_EQ(list[21], (base_declaration<dl::Concept<BaseFamilyTag, dl::RoleFillersTag>>()));
    EXPECT_EQ(list[Tables::size - 1], (base_declaration<dl::Constructor<BaseFamilyTag, dl::NumericalTag>>()));
    EXPECT_TRUE(*list[21]->type == typeid(BaseView<dl::Concept<BaseFamilyTag, dl::RoleFillersTag>>));
    // Counts the entries of kind table among the first Tables::size. Equality with that size means
    // that no entry of another kind stands between them.
    const auto distinct = std::count_if(list.begin(), list.begin() + Tables::size, [&](const auto* type) { return type->kind == zub::serialization::NativeKind::table; });
    EXPECT_EQ(distinct, static_cast<long>(Tables::size));
}

}
}
