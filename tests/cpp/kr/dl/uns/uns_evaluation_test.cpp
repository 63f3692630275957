// Uns evaluation where Python cannot build the case: records whose children
// hold nothing, the builder's pools and the repository after successful and
// failed evaluations, the words of interned denotations, and the saturating
// arithmetic itself.

#include "constructor_records.hpp"
#include "error_text.hpp"
#include "evaluation_fixture.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/uns/evaluation/evaluate.hpp"
#include "kr/dl/uns/saturating_arithmetic.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace uns_evaluation_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using namespace talvo::kr::dl::semantics;
using U = UnsFamilyTag;
using Evaluation = EvaluationFixture<U>;

// The largest 32-bit value doubles as infinity: arithmetic saturates at it, and a distance with no
// path has it as its result.
constexpr std::uint32_t max = 0xFFFFFFFF;

// Stores a category record whose variant holds no kind. The index it returns is valid, so
// evaluation passes the lookup and fails when it visits the variant.
template<typename C>
zub::Index<Constructor<U, C>> empty_category(Evaluation& evaluation)
{
    zub::Data<Constructor<U, C>> empty;
    return evaluation.constructors->get_or_create(empty).first;
}

// Reads the single value of a denotation, so it fits booleans and numericals. Concepts and roles
// denote sets kept as words.
template<typename C>
auto value_of(Evaluation& evaluation, zub::Index<Constructor<U, C>> index)
{
    return evaluate(*evaluation.constructors, index, *evaluation.context).get_data().value;
}
}

TEST(UnsEvaluation, TopOverThirtyThreeObjectsMasksTheSecondWord)
{
    // 33 objects fill one 32-bit word and one bit of the next. The other 31 bits must be zero, or
    // equal sets could be stored under different words.
    Evaluation evaluation("objects33.pddl");
    const auto top = evaluate(evaluation.parse<ConceptTag>("(c_top)"), *evaluation.context);
    const auto words = top.get_repository().get_words(top.get_data().words);
    EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.end()), (std::vector<std::uint32_t> { 0xFFFFFFFF, 0x00000001 }));
}

TEST(UnsEvaluation, ASecondEvaluationTakesNothingNewFromThePools)
{
    Evaluation evaluation("table4.pddl", "blocks4ops");
    const std::vector<std::string> texts {
        "(b_and (n_lt (n_distance (c_nominal \"d\") (r_atomic_goal \"on\" true) (c_nominal \"a\")) (n_count (r_universal))) (b_not (b_const false)))",
        "(n_mul (n_add (n_count (c_atomic_state \"clear\")) (n_const 4294967295)) (n_sub (n_const 3) (n_const 1)))",
        "(c_and (c_fillers (r_transitive_closure (r_atomic_goal \"on\" true)) \"a\") (c_not (c_one_of \"b\")))",
        "(r_composition (r_atomic_goal \"on\" true) (r_inverse (r_universal)))",
    };
    evaluation.expect_a_second_evaluation_takes_nothing_new(texts);
    // There is one text per category and one record for each. Values of subexpressions aren't
    // stored: the first text alone has children that are false and true, which would make two
    // boolean records.
    EXPECT_EQ(evaluation.repository_counts(), (std::vector<std::uint64_t> { 1, 1, 1, 1 }));
}

TEST(UnsEvaluation, EmptyRecordsRaiseAndLeavePoolsAndRepositoryAsTheyWere)
{
    Evaluation evaluation("table4.pddl", "blocks4ops");
    // A successful evaluation comes first, so the failures below are compared with pools and a
    // repository already in use, not with empty ones.
    value_of(evaluation, evaluation.parse<BooleanTag>("(b_or (n_eq (n_count (r_universal)) (n_const 16)) (b_nonempty (c_top)))").get_index());
    const auto counts = evaluation.pool_counts();
    const auto records = evaluation.repository_counts();
    // Failure must be free of side effects: working values taken before the exception have to be
    // back in their pools, and no record may be added. The index is generic so that one check
    // serves all four categories.
    const auto expect_no_value = [&](auto index)
    {
        EXPECT_EQ(message_of<std::runtime_error>([&] { evaluate(*evaluation.constructors, index, *evaluation.context); }), "variant::apply: no value");
        EXPECT_EQ(evaluation.pool_counts(), counts);
        EXPECT_EQ(evaluation.repository_counts(), records);
    };

    expect_no_value(empty_category<ConceptTag>(evaluation));
    expect_no_value(empty_category<RoleTag>(evaluation));
    expect_no_value(empty_category<BooleanTag>(evaluation));
    expect_no_value(empty_category<NumericalTag>(evaluation));
    expect_no_value(intern(*evaluation.constructors, zub::Data<Boolean<U, NonemptyTag>> {}));
    expect_no_value(intern(*evaluation.constructors, zub::Data<Numerical<U, CountTag>> {}));
    // Both children of a connective are evaluated, even when `lhs` decides.
    zub::Data<Boolean<U, AndTag>> conjunction;
    conjunction.lhs = evaluation.parse<BooleanTag>("(b_const false)").get_index();
    conjunction.rhs = empty_category<BooleanTag>(evaluation);
    expect_no_value(intern(*evaluation.constructors, conjunction));
    zub::Data<Numerical<U, MinTag>> minimum;
    // 0 is the smallest unsigned value, so the minimum is already known from `lhs`; the empty
    // `rhs` must still raise.
    minimum.lhs = evaluation.parse<NumericalTag>("(n_const 0)").get_index();
    minimum.rhs = empty_category<NumericalTag>(evaluation);
    expect_no_value(intern(*evaluation.constructors, minimum));
}

TEST(UnsEvaluation, DistanceSkipsTheChildrenItDoesNotNeed)
{
    Evaluation evaluation("table4.pddl", "blocks4ops");
    // An empty text stands for a child without a value, and `mid` is such a child in each call. A
    // child that gets evaluated raises, so a returned number proves that the empty ones were
    // skipped.
    const auto distance = [&](const std::string& lhs, const std::string& rhs)
    {
        zub::Data<Numerical<U, DistanceTag>> record;
        record.lhs = lhs.empty() ? empty_category<ConceptTag>(evaluation) : evaluation.parse<ConceptTag>(lhs).get_index();
        record.mid = empty_category<RoleTag>(evaluation);
        record.rhs = rhs.empty() ? empty_category<ConceptTag>(evaluation) : evaluation.parse<ConceptTag>(rhs).get_index();
        return value_of(evaluation, intern(*evaluation.constructors, record));
    };
    // The two sets share "b", so the distance is 0 and the role isn't needed.
    EXPECT_EQ(distance("(c_one_of \"a\" \"b\")", "(c_nominal \"b\")"), 0u);
    // With no starting object the result is infinite before `rhs` is looked at. In the next case
    // `rhs` is evaluated, found empty, and the role is skipped.
    EXPECT_EQ(distance("(c_bot)", ""), max);
    EXPECT_EQ(distance("(c_top)", "(c_bot)"), max);
    // Two disjoint sets that aren't empty need the role, so its missing value raises. In the last
    // case `lhs` has objects, which makes `rhs` necessary.
    EXPECT_EQ(message_of<std::runtime_error>([&] { distance("(c_nominal \"a\")", "(c_nominal \"b\")"); }), "variant::apply: no value");
    EXPECT_EQ(message_of<std::runtime_error>([&] { distance("(c_top)", ""); }), "variant::apply: no value");
}

TEST(UnsEvaluation, SaturatingArithmetic)
{
    // The boundary from above: 2^32 is cut to the maximum, 2^32 - 1 is the maximum itself, and
    // 0xFFFFFFFE is still an ordinary finite value.
    EXPECT_EQ(saturate(std::uint64_t { 1 } << 32), max);
    EXPECT_EQ(saturate((std::uint64_t { 1 } << 32) - 1), max);
    EXPECT_EQ(saturate(std::uint64_t { 0xFFFFFFFE }), 0xFFFFFFFEu);
    EXPECT_EQ(saturate(5), 5u);
    EXPECT_EQ(saturating_add(max, max), max);
    EXPECT_EQ(saturating_mul(max, max), max);
    // Zero wins over infinity in a product.
    EXPECT_EQ(saturating_mul(0, max), 0u);
    // Infinity stays infinite when infinity is subtracted from it or divides it; plain integer
    // arithmetic would give 0 and 1.
    EXPECT_EQ(saturating_sub(max, max), max);
    EXPECT_EQ(saturating_div(max, max), max);
    // A finite value divided by infinity is 0, here 4294967294 / 4294967295 rounded down.
    EXPECT_EQ(saturating_div(max - 1, max), 0u);
}

TEST(UnsEvaluation, AnObjectNoLayerHoldsRaises)
{
    Evaluation evaluation("table4.pddl", "blocks4ops");
    zub::Data<Concept<U, NominalTag>> nominal;
    // The object index is a bare number that the task doesn't hold. The failed lookup is an
    // `out_of_range`, unlike the `runtime_error` that an empty variant raises.
    nominal.object = ObjectIndex(999);
    EXPECT_EQ(message_of<std::out_of_range>([&] { evaluate(*evaluation.constructors, intern(*evaluation.constructors, nominal), *evaluation.context); }),
              "Symbol index not found in any repository layer.");
}
}
