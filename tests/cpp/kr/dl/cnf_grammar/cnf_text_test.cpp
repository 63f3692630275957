// The text form of grammars in normal form where Python cannot build the
// record: every kind shape, names that need escapes or hold blanks, records
// that hold nothing and records missing from their tables.

#include "constructor_records.hpp"
#include "error_text.hpp"
#include "formalism_symbols.hpp"
#include "kr/dl/cnf_grammar/text_form.hpp"
#include "qel/formalism/repository.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace cnf_text_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using qel::formalism::DerivedTag;
using qel::formalism::FluentTag;
using qel::formalism::StaticTag;
using Repository = cnf_grammar::BasicConstructorRepository<B>;
// Fixes the family to B, so the tests name only the category.
template<typename C>
using NonTerminal = cnf_grammar::NonTerminal<B, C>;

// GoogleTest builds a new fixture for each test, so every test starts with its own symbol layer
// and repository, and records interned by one test are not seen by another.
struct NormalFormText : testing::Test
{
    // Must stay declared before the repository, whose initialiser uses it; members are initialised
    // in declaration order.
    std::shared_ptr<qel::formalism::Repository> layer = std::make_shared<qel::formalism::Repository>(1);
    Repository repository { layer, 0 };

    template<typename T>
    zub::Index<T> intern_record(zub::Data<T> record)
    {
        // Only the index from the returned pair is kept.
        return repository.get_or_create(record).first;
    }

    template<typename C>
    zub::Index<NonTerminal<C>> non_terminal(const std::string& name)
    {
        zub::Data<NonTerminal<C>> record;
        record.name = zub::String(name);
        return intern_record(record);
    }

    /// The text of the kind record through its category handle.
    template<typename K>
    std::string text(zub::Data<K> record)
    {
        // The view carries the repository along with the handle because records refer to each
        // other by index, and the names to print have to be looked up there. Exceptions thrown
        // while interning or formatting pass through to the caller, which the tests for missing
        // records rely on.
        return fmt::format("{}", view_of(repository, intern(repository, std::move(record))));
    }
};
}

TEST_F(NormalFormText, KindsPrintTheirFieldsWithBareNonTerminals)
{
    const auto role = non_terminal<RoleTag>("R");
    const auto concept_ = non_terminal<ConceptTag>("A");
    // Holds blanks and parentheses to show that names of non-terminals are printed as they are,
    // without quotes or escapes.
    const auto spaced = non_terminal<ConceptTag>("my concept (x)");

    zub::Data<cnf_grammar::Concept<B, AtLeastNumberRestrictionTag>> at_least;
    // The largest unsigned 32-bit value; printed as a signed number it would come out as -1.
    at_least.n = 4294967295;
    at_least.role = role;
    zub::Data<cnf_grammar::Concept<B, QualifiedAtLeastNumberRestrictionTag>> qualified;
    // Zero must still be printed. The qualified kind shares the keyword c_at_least with the plain
    // one, so in the text only the trailing concept tells them apart.
    qualified.n = 0;
    qualified.role = role;
    qualified.concept_ = spaced;
    zub::Data<cnf_grammar::Concept<B, RoleValueMapTag>> subset;
    subset.lhs = role;
    subset.rhs = non_terminal<RoleTag>("S");
    zub::Data<cnf_grammar::Concept<B, AgreementTag>> same_as;
    // S and R are swapped compared with the subset record, so a printer that sorted its operands
    // would fail one of the two.
    same_as.lhs = non_terminal<RoleTag>("S");
    same_as.rhs = role;
    zub::Data<cnf_grammar::Role<B, RestrictionTag>> restriction;
    restriction.lhs = role;
    restriction.rhs = concept_;
    zub::Data<cnf_grammar::Numerical<B, DistanceTag>> distance;
    distance.lhs = concept_;
    distance.mid = role;
    distance.rhs = spaced;
    zub::Data<cnf_grammar::Boolean<B, NonemptyTag>> nonempty;
    nonempty.arg = role;

    EXPECT_EQ(text(at_least), "(c_at_least 4294967295 R)");
    EXPECT_EQ(text(qualified), "(c_at_least 0 R my concept (x))");
    EXPECT_EQ(text(subset), "(c_subset R S)");
    EXPECT_EQ(text(same_as), "(c_same_as S R)");
    EXPECT_EQ(text(restriction), "(r_restriction R A)");
    EXPECT_EQ(text(distance), "(n_distance A R my concept (x))");
    EXPECT_EQ(text(nonempty), "(b_nonempty R)");
    // An argument that was never set prints as a placeholder instead of throwing, unlike the set
    // but dangling index 9 in a later test. The universal role has no fields to print, so its
    // keyword stands alone.
    EXPECT_EQ(text(zub::Data<cnf_grammar::Numerical<B, CountTag>> {}), "(n_count <invalid>)");
    EXPECT_EQ(text(zub::Data<cnf_grammar::Role<B, UniversalTag>> {}), "(r_universal)");
}

TEST_F(NormalFormText, PredicatesAndObjectsPrintQuotedPolaritiesWhereShown)
{
    const auto quoted = add_predicate<FluentTag>(*layer, "say \"hi\"\\now", 1);
    zub::Data<cnf_grammar::Concept<B, AtomicStateTag<FluentTag>>> state;
    state.predicate = quoted;
    // Set, yet absent from the expected text: this kind does not print its polarity, while the
    // role goal and the boolean below do.
    state.polarity = false;
    zub::Data<cnf_grammar::Role<B, AtomicGoalTag<StaticTag>>> goal;
    goal.predicate = add_predicate<StaticTag>(*layer, "at", 2);
    goal.polarity = false;
    zub::Data<cnf_grammar::Boolean<B, AtomicStateTag<DerivedTag>>> boolean;
    boolean.predicate = add_predicate<DerivedTag>(*layer, "done", 0);
    boolean.polarity = true;
    zub::Data<cnf_grammar::Concept<B, OneOfTag>> objects;
    // The first object is named twice on purpose: the list keeps its order and its repeats, so the
    // text shows it at both ends.
    objects.objects = ObjectList { add_object(*layer, "a\"b"), add_object(*layer, "c"), add_object(*layer, "a\"b") };
    zub::Data<cnf_grammar::Concept<B, RoleFillersTag>> no_fillers;
    no_fillers.role = non_terminal<RoleTag>("R");
    zub::Data<cnf_grammar::Concept<B, NominalTag>> nominal;
    nominal.object = add_object(*layer, "c");

    // Predicate and object names are quoted, with a backslash put before each inner quote and
    // backslash. The name say "hi"\now therefore prints as "say \"hi\"\\now".
    EXPECT_EQ(text(state), R"((c_atomic_state "say \"hi\"\\now"))");
    EXPECT_EQ(text(goal), R"((r_atomic_goal "at" false))");
    EXPECT_EQ(text(boolean), R"((b_atomic_state "done" true))");
    EXPECT_EQ(text(objects), R"((c_one_of "a\"b" "c" "a\"b"))");
    // With an empty list the blank after the keyword remains; the same happens after the role of
    // the fillers below.
    EXPECT_EQ(text(zub::Data<cnf_grammar::Concept<B, OneOfTag>> {}), "(c_one_of )");
    EXPECT_EQ(text(no_fillers), "(c_fillers R )");
    EXPECT_EQ(text(nominal), R"((c_nominal "c"))");
}

TEST_F(NormalFormText, RulesAndGrammarsPrintInTheirFixedOrder)
{
    const auto a = non_terminal<ConceptTag>("a");
    const auto b = non_terminal<ConceptTag>("b");
    zub::Data<cnf_grammar::Concept<B, NegationTag>> negation;
    negation.arg = b;
    zub::Data<cnf_grammar::DerivationRule<B, ConceptTag>> derivation;
    derivation.lhs = a;
    derivation.rhs = intern(repository, negation);
    zub::Data<cnf_grammar::SubstitutionRule<B, ConceptTag>> substitution;
    substitution.lhs = a;
    substitution.rhs = b;
    zub::Data<cnf_grammar::DerivationRule<B, RoleTag>> role_rule;
    role_rule.lhs = non_terminal<RoleTag>("r");
    role_rule.rhs = intern(repository, zub::Data<cnf_grammar::Role<B, UniversalTag>> {});

    zub::Data<cnf_grammar::Grammar<B>> grammar;
    // The rule lists are filled in a different order from the expected one, which shows that the
    // order of the text does not follow the assignments. Concept derivations come first, then the
    // role derivation, then the substitution.
    grammar.concept_substitution_rules = { intern_record(substitution) };
    grammar.role_derivation_rules = { intern_record(role_rule) };
    grammar.concept_derivation_rules = { intern_record(derivation) };
    // Each rule takes its own line, indented by four blanks. A substitution puts its right side in
    // parentheses, giving (a (b)), whereas the same non-terminal inside the negation stays bare,
    // as in (c_not b).
    EXPECT_EQ(fmt::format("{}", view_of(repository, intern_record(grammar))), "(\n    (a (c_not b))\n    (r (r_universal))\n    (a (b))\n)\n");
    EXPECT_EQ(fmt::format("{}", view_of(repository, intern_record(zub::Data<cnf_grammar::Grammar<B>> {}))), "(\n)\n");
    // A view obeys the width and alignment of the format string: the one-letter name is padded on
    // the left to four characters.
    EXPECT_EQ(fmt::format("[{:>4}]", view_of(repository, a)), "[   a]");
}

TEST_F(NormalFormText, EmptyHandlesThrowMissingRecordsThrowAndLeaveNoText)
{
    // A constructor for which no kind was chosen can be interned without an error; the exception
    // comes only when it is formatted.
    const auto empty = intern_record(zub::Data<cnf_grammar::Constructor<B, ConceptTag>> {});
    EXPECT_EQ(message_of<std::runtime_error>([&] { std::ignore = fmt::format("{}", view_of(repository, empty)); }), "variant::apply: no value");
    zub::Data<cnf_grammar::DerivationRule<B, ConceptTag>> over_empty;
    over_empty.lhs = non_terminal<ConceptTag>("a");
    // The left side is valid, so the failure comes from the nested right side and passes out
    // through the rule's text.
    over_empty.rhs = empty;
    EXPECT_EQ(message_of([&] { std::ignore = fmt::format("{}", view_of(repository, intern_record(over_empty))); }), "variant::apply: no value");

    const std::string missing = "Symbol index not found in local repository.";
    zub::Data<cnf_grammar::Role<B, ComplementTag>> dangling;
    // This test adds no role non-terminal to its fresh repository, so index 9 refers to nothing.
    dangling.arg = zub::Index<NonTerminal<RoleTag>>(9);
    EXPECT_EQ(message_of<std::out_of_range>([&] { text(dangling); }), missing);
    zub::Data<cnf_grammar::Grammar<B>> grammar;
    grammar.numerical_substitution_rules = { zub::Index<cnf_grammar::SubstitutionRule<B, NumericalTag>>(3) };
    EXPECT_EQ(message_of<std::out_of_range>([&] { std::ignore = fmt::format("{}", view_of(repository, intern_record(grammar))); }), missing);
    // The predicate is left unset. Predicates belong to the symbol layer and not to this
    // repository, hence the different message.
    zub::Data<cnf_grammar::Concept<B, AtomicGoalTag<FluentTag>>> unknown_predicate;
    EXPECT_EQ(message_of<std::out_of_range>([&] { text(unknown_predicate); }), "Symbol index not found in any repository layer.");
}

TEST(NormalFormRepository, HasItsTablesInOrderAndClearsToBaseZero)
{
    using Tables = Repository::Tables;
    // These checks run at compile time, so moving a table breaks the build. The concept entries
    // for constructors, non-terminals and derivation rules lie four apart, at 49, 53 and 57; the
    // grammar at 65 is the last of the 66 tables.
    static_assert(Tables::size == 66);
    static_assert(zub::type_list_position_v<cnf_grammar::Concept<B, NominalTag>, Tables> == 23);
    static_assert(zub::type_list_position_v<cnf_grammar::Role<B, UniversalTag>, Tables> == 24);
    static_assert(zub::type_list_position_v<cnf_grammar::Boolean<B, NonemptyTag>, Tables> == 46);
    static_assert(zub::type_list_position_v<cnf_grammar::Numerical<B, DistanceTag>, Tables> == 48);
    static_assert(zub::type_list_position_v<cnf_grammar::Constructor<B, ConceptTag>, Tables> == 49);
    static_assert(zub::type_list_position_v<NonTerminal<ConceptTag>, Tables> == 53);
    static_assert(zub::type_list_position_v<cnf_grammar::DerivationRule<B, ConceptTag>, Tables> == 57);
    static_assert(zub::type_list_position_v<cnf_grammar::SubstitutionRule<B, NumericalTag>, Tables> == 64);
    static_assert(zub::type_list_position_v<cnf_grammar::Grammar<B>, Tables> == 65);
    static_assert(kind_number_v<cnf_grammar::Role<B, IdentityTag>> == 15);

    // The second argument is the repository's own index, which get_index returns and which has to
    // survive clearing.
    Repository repository { std::make_shared<qel::formalism::Repository>(1), 7 };
    zub::Data<NonTerminal<BooleanTag>> first;
    first.name = zub::String("a name longer than fifteen bytes");
    zub::Data<NonTerminal<BooleanTag>> second;
    second.name = zub::String("b");
    EXPECT_EQ(repository.get_or_create(first).first.value, 0u);
    EXPECT_EQ(repository.get_or_create(second).first.value, 1u);
    repository.clear();
    // Clearing a repository that is already empty must change nothing.
    repository.clear();
    EXPECT_EQ(repository.get_index(), 7u);
    // This record had index 1 before the clear; numbering starts again at 0.
    EXPECT_EQ(repository.get_or_create(second).first.value, 0u);
    // Slot 0 held the long name before, so reading "b" shows that nothing of the old record is
    // left.
    EXPECT_EQ(repository[zub::Index<NonTerminal<BooleanTag>>(0)].name.view(), "b");
    // Index 1 was valid before the clear and now has to be rejected, since only one record was
    // added again.
    EXPECT_EQ(message_of<std::out_of_range>([&] { std::ignore = repository[zub::Index<NonTerminal<BooleanTag>>(1)]; }),
              "Symbol index not found in local repository.");
}
}
