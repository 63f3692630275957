// The serialization registry finds tables by the mangled names of the planning
// types, so their namespaces and template argument lists must stay exact.

#include "qel/formalism/repository.hpp"
#include "qel/planning/node.hpp"
#include "qel/planning/state_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace planning_type_keys_test
{
namespace
{
using namespace qel::formalism;
namespace fp = qel::formalism::planning;

template<typename T>
std::string key()
{
    // On compilers that follow the Itanium C++ ABI this is the mangled name without its leading
    // _Z, the form in which the expected strings below are written.
    return typeid(T).name();
}

template<typename B>
using BindingView = zub::View<BindingIndex<B>, Repository>;

template<typename X>
using DataView = zub::View<zub::Data<X>, Repository>;
}

TEST(PlanningTypeKeys, RelationBindingViewsOverTheFormalismRepository)
{
    const auto predicate = key<BindingView<Predicate<StaticTag>>>();
    // The prefix checked next stops inside the repository's argument list. The length also covers
    // the rest, so a type added to or dropped from that list fails here.
    EXPECT_EQ(predicate.size(), 1259U);
    // With position 0, rfind can match only at the start, so a result of 0 means the name begins
    // with this text. S_ stands for zub and S5_ for qel::formalism, numbered by first appearance,
    // so a moved namespace can shift later references too.
    EXPECT_EQ(predicate.rfind("N3zub4ViewINS_5IndexINS_9formalism15RelationBindingIN3qel9formalism9PredicateINS5_9StaticTagEEENS5_9ObjectTagEEEEE"
                              "NS2_10RepositoryINS2_26ConcurrentSymbolRepositoryIJ",
                              0),
              0U);
    EXPECT_EQ(key<BindingView<Predicate<DerivedTag>>>().size(), 1259U);
    EXPECT_EQ(key<BindingView<Function<FluentTag>>>().size(), 1256U);
    EXPECT_EQ(key<BindingView<Function<AuxiliaryTag>>>().size(), 1251U);
    EXPECT_EQ(key<BindingView<fp::Action<qel::LiftedTag>>>().rfind(
                  "N3zub4ViewINS_5IndexINS_9formalism15RelationBindingIN3qel9formalism8planning6ActionINS4_9LiftedTagEEENS5_9ObjectTagEEEEENS2_10RepositoryI", 0),
              0U);
}

TEST(PlanningTypeKeys, NodesStatesAndInlineValues)
{
    EXPECT_EQ(key<qel::planning::Node<qel::GroundTag>>(), "N3qel8planning4NodeINS_9GroundTagEEE");
    EXPECT_EQ(key<qel::planning::Node<qel::LiftedTag>>(), "N3qel8planning4NodeINS_9LiftedTagEEE");
    EXPECT_EQ(key<DataView<Term>>().rfind("N3zub4ViewINS_4DataIN3qel9formalism4TermEEE", 0), 0U);
    using GroundAuxiliaryEffect = DataView<fp::NumericEffectOperator<qel::GroundTag, AuxiliaryTag>>;
    // The alias keeps the comma between the template arguments out of the macro call. S2_ is qel
    // and S3_ is qel::formalism, so the two tags come from different namespaces.
    EXPECT_EQ(key<GroundAuxiliaryEffect>().rfind(
                  "N3zub4ViewINS_4DataIN3qel9formalism8planning21NumericEffectOperatorINS2_9GroundTagENS3_12AuxiliaryTagEEEEE", 0),
              0U);
    EXPECT_EQ(key<DataView<fp::FDRFact<FluentTag>>>().rfind("N3zub4ViewINS_4DataIN3qel9formalism8planning7FDRFactINS3_9FluentTagEEEEE", 0), 0U);
    // The shared pointer's own mangling depends on the standard library.
    EXPECT_EQ(key<qel::planning::StateView<qel::GroundTag>>().rfind("N3zub4ViewINS_5IndexIN3qel8planning5StateINS2_9GroundTagEEEEE", 0), 0U);
}

TEST(PlanningTypeKeys, NodesAreValuesWithoutVirtuals)
{
    // Every check in this body is made at compile time, so a violation stops the build and the
    // test does nothing when run.
    static_assert(!std::is_polymorphic_v<qel::planning::Node<qel::GroundTag>>);
    static_assert(std::is_copy_constructible_v<qel::planning::Node<qel::LiftedTag>>);
    using GroundStaticAtomIndex = zub::Index<fp::Atom<qel::GroundTag, StaticTag>>;
    static_assert(sizeof(GroundStaticAtomIndex) == 4);
    // A binding index takes twice the room of the plain index above, so it does not fit where 32
    // bits are assumed.
    static_assert(sizeof(BindingIndex<Predicate<StaticTag>>) == 8);
    static_assert(sizeof(zub::Data<fp::FDRFact<FluentTag>>) == 8);
}
}
