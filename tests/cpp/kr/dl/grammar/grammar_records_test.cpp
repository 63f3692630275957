// The stored records of feature grammars: the table order of their
// repository, the order of non-terminal names, and the predicate accessor
// of grammar views.

#include "formalism_symbols.hpp"
#include "kr/dl/grammar/repository.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace grammar_records_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using Family = grammar::FamilyTag<B>;
using qel::formalism::FluentTag;

// The index can be set so that tests can show it has no part in comparisons; the name alone
// decides.
zub::Data<grammar::NonTerminal<B, ConceptTag>> named(std::string_view name, std::uint32_t index = 0)
{
    zub::Data<grammar::NonTerminal<B, ConceptTag>> record;
    record.index = zub::Index<grammar::NonTerminal<B, ConceptTag>>(index);
    record.name = zub::String(name);
    return record;
}
}

TEST(GrammarRecords, TablesFollowTheKindsThenTheGrammarRecords)
{
    using Tables = ConstructorTables<Family>;
    // The first 49 tables are the kinds, 0 to 48. Then come four tables each for constructors
    // (49), constructor-or-non-terminal handles (53), non-terminals (57) and derivation rules
    // (61), and the grammar itself is last at 65.
    static_assert(Tables::size == 66);
    static_assert(zub::type_list_position_v<grammar::Concept<B, NominalTag>, Tables> == 23);
    static_assert(zub::type_list_position_v<grammar::Numerical<B, DistanceTag>, Tables> == 48);
    static_assert(zub::type_list_position_v<grammar::Constructor<B, ConceptTag>, Tables> == 49);
    static_assert(zub::type_list_position_v<grammar::ConstructorOrNonTerminal<B, ConceptTag>, Tables> == 53);
    static_assert(zub::type_list_position_v<grammar::NonTerminal<B, NumericalTag>, Tables> == 60);
    static_assert(zub::type_list_position_v<grammar::DerivationRule<B, ConceptTag>, Tables> == 61);
    static_assert(zub::type_list_position_v<grammar::GrammarTag<B>, Tables> == 65);
    // Children are constructor-or-non-terminal handles; the concept-or-role
    // argument holds one of either category.
    static_assert(std::is_same_v<decltype(zub::Data<grammar::Concept<B, NegationTag>> {}.arg), zub::Index<grammar::ConstructorOrNonTerminal<B, ConceptTag>>>);
    using ConceptChild = zub::Index<grammar::ConstructorOrNonTerminal<B, ConceptTag>>;
    using RoleChild = zub::Index<grammar::ConstructorOrNonTerminal<B, RoleTag>>;
    // The concept alternative has to come before the role alternative, since the position in the
    // variant decides how arguments of different categories are ordered.
    static_assert(std::is_same_v<ConceptOrRole<Family>, zub::Variant<ConceptChild, RoleChild>>);
}

TEST(GrammarRecords, NamesOrderBytewiseAsSignedBytes)
{
    EXPECT_LT(named(""), named("a"));
    EXPECT_LT(named("a"), named("ab"));
    // Letters are compared by byte value without folding case: 'B' is 66 and 'a' is 97.
    EXPECT_LT(named("B"), named("a"));
    EXPECT_LT(named("\xC3\xA9"), named("a"));  // "é" before every ASCII name
    // Both names start with 0xC3, so the second byte decides: 0xA9 is -87 and 0xAA is -86 as
    // signed bytes.
    EXPECT_LT(named("\xC3\xA9"), named("\xC3\xAA"));
    EXPECT_EQ(three_way(named("ab", 1), named("ab", 2)), 0);
    EXPECT_EQ(named("ab", 1), named("ab", 2));
    EXPECT_EQ(three_way(named("b"), named("a")), 1);
    EXPECT_EQ(three_way(named("a"), named("b")), -1);
    // These are the two ends of the signed range, -128 and 127. Compared as unsigned bytes they
    // would be 128 and 127, and the result would be 1.
    EXPECT_EQ(compare_names(std::string_view("\x80", 1), std::string_view("\x7F", 1)), -1);
}

TEST(GrammarRecords, ShortNamesKeepEveryByte)
{
    // Stored strings keep the bytes after a NUL, so such a name is not the
    // name cut at its NUL.
    const auto with_nul = named(std::string_view("a\0b", 3));
    // The view is given its length, as one made from the bare literal would stop at the NUL and
    // the test would compare "a" with itself.
    EXPECT_EQ(with_nul.name.view(), std::string_view("a\0b", 3));
    EXPECT_NE(with_nul, named("a"));
    EXPECT_LT(named("a"), with_nul);
}

TEST(GrammarRecords, AtomicRoleViewsReachTheirPredicate)
{
    // The predicate is added to the domain layer, while the grammar repository is built on the
    // task layer above it. The look-up therefore has to go on to the parent.
    auto domain = std::make_shared<qel::formalism::Repository>(1);
    const auto link = add_predicate<FluentTag>(*domain, "link", 2);
    auto task = std::make_shared<qel::formalism::Repository>(2, domain);
    BasicConstructorRepository<Family> repository(task, 0);
    zub::Data<grammar::Role<B, AtomicStateTag<FluentTag>>> record;
    record.predicate = link;
    const auto view = view_of(repository, repository.get_or_create(record).first);
    const auto predicate = view.get_predicate();
    // The predicate view has to name the layer that owns the predicate, not the task layer where
    // the search began. The addresses are compared so that another repository with equal content
    // would not pass.
    EXPECT_EQ(&predicate.get_repository(), domain.get());
    EXPECT_EQ(predicate.get_index(), link);
}
}
