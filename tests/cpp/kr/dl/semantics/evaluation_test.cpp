// The evaluation engine where Python cannot look: the words of interned
// denotations, the builder's pools after successful and failed evaluations,
// and the kinds the builder remembers.

#include "error_text.hpp"
#include "evaluation_fixture.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/evaluate.hpp"
#include "kr/dl/uns/evaluation/evaluate.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace evaluation_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using namespace talvo::kr::dl::semantics;
using B = BaseFamilyTag;
using qel::GroundTag;

using Evaluation = EvaluationFixture<B>;

std::vector<std::uint32_t> words_of(const DenotationView<ConceptTag>& view)
{
    const auto words = view.get_repository().get_words(view.get_data().words);
    return { words.begin(), words.end() };
}
}

TEST(Evaluation, ThirtyThreeObjectsUseTwoWordsAndMaskTheSecond)
{
    Evaluation evaluation("objects33.pddl");
    const auto top = evaluate(evaluation.parse<ConceptTag>("(c_top)"), *evaluation.context);
    EXPECT_EQ(top.get_data().size, 33u);
    EXPECT_EQ(words_of(top), (std::vector<std::uint32_t> { 0xFFFFFFFF, 0x00000001 }));
    const auto complement = evaluate(evaluation.parse<ConceptTag>("(c_not (c_atomic_state \"clear\"))"), *evaluation.context);
    EXPECT_EQ(words_of(complement), (std::vector<std::uint32_t> { 0xFFFFFFFF, 0 }));

    const auto universal = evaluate(evaluation.parse<RoleTag>("(r_complement (r_atomic_state \"on\"))"), *evaluation.context);
    const auto rows = role_rows(universal);
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(rows.row_words(), 2u);
    for (std::uint64_t a = 0; a < rows.size(); ++a)
    {
        EXPECT_EQ(rows.row(a).data()[0], 0xFFFFFFFF);
        EXPECT_EQ(rows.row(a).data()[1], a == 0 ? 0u : 1u);
    }
}

TEST(Evaluation, ASecondEvaluationAllocatesNoWorkingValue)
{
    Evaluation evaluation("chain.pddl");
    const std::vector<std::string> texts { "(n_distance (c_nominal \"a\") (r_transitive_closure (r_atomic_state \"on\")) (c_nominal \"d\"))",
                                           "(b_nonempty (c_some (r_composition (r_atomic_state \"on\") (r_inverse (r_universal))) (c_top)))",
                                           "(c_and (c_fillers (r_atomic_state \"on\") \"b\") (c_not (c_one_of \"a\")))" };
    evaluation.expect_a_second_evaluation_takes_nothing_new(texts);
}

TEST(Evaluation, AnEmptyVariantLeavesPoolsAndRepositoryAsTheyWere)
{
    Evaluation evaluation("chain.pddl");
    evaluate(evaluation.parse<ConceptTag>("(c_and (c_top) (c_some (r_universal) (c_top)))"), *evaluation.context);
    const auto counts = evaluation.pool_counts();
    const auto records = evaluation.repository_counts();

    zub::Data<Constructor<B, ConceptTag>> empty;
    const auto empty_index = evaluation.constructors->get_or_create(empty).first;
    zub::Data<Concept<B, IntersectionTag>> intersection;
    intersection.lhs = evaluation.parse<ConceptTag>("(c_top)").get_index();
    intersection.rhs = empty_index;
    zub::Data<Constructor<B, ConceptTag>> nested;
    nested.variant = evaluation.constructors->get_or_create(intersection).first;
    const auto nested_index = evaluation.constructors->get_or_create(nested).first;

    for (const auto index : { empty_index, nested_index })
    {
        EXPECT_EQ(message_of<std::runtime_error>([&] { evaluate(*evaluation.constructors, index, *evaluation.context); }), "variant::apply: no value");
        EXPECT_EQ(evaluation.pool_counts(), counts);
        EXPECT_EQ(evaluation.repository_counts(), records);
    }
    EXPECT_EQ(message_of<std::out_of_range>([&] { evaluate(*evaluation.constructors, zub::Index<Constructor<B, RoleTag>>(7), *evaluation.context); }),
              "Symbol index not found in local repository.");
}

TEST(Evaluation, CountsStopAtTheInfiniteValue)
{
    // A role over 65,536 objects that holds every pair: 2^32 pairs in 2^27 words.
    const auto full_words = [](std::uint64_t count) { return std::views::iota(std::uint64_t { 0 }, count) | std::views::transform([](std::uint64_t) { return 0xFFFFFFFFu; }); };
    EXPECT_EQ(saturating_count(full_words(std::uint64_t { 1 } << 27)), 0xFFFFFFFFu);
    EXPECT_EQ(saturating_count(full_words((std::uint64_t { 1 } << 27) - 1)), 0xFFFFFFFFu - 31);
    EXPECT_EQ(saturating_count(std::vector<std::uint32_t> { 0x80000001u, 0, 7 }), 5u);
}

TEST(Evaluation, AnySetFindsABitInEveryWordAroundTheBlocks)
{
    // No words, zero words up to past three blocks, and one set bit in each
    // word of each of those lengths: in a whole block, in the partial last one.
    for (std::size_t count = 0; count <= 3 * any_set_block + 1; ++count)
    {
        std::vector<std::uint32_t> words(count, 0);
        EXPECT_FALSE(any_set(words)) << count;
        for (std::size_t position = 0; position < count; ++position)
        {
            words[position] = position % 2 == 0 ? 1u : 0x80000000u;
            EXPECT_TRUE(any_set(words)) << count << " " << position;
            words[position] = 0;
        }
    }
}

// A builder remembers the kind of each constructor it evaluated, by index, for
// the constructor repositories it served last: an index must name the same
// kind again only in the same repository, not cleared since.
TEST(Evaluation, TheKindsABuilderRemembersFollowTheRepositoryServed)
{
    Evaluation evaluation("chain.pddl");
    const auto words_of_text = [&](BasicConstructorRepository<B>& repository, const std::string& text)
    {
        const auto view = std::get<ConstructorView<Constructor<B, ConceptTag>, B>>(parse_constructor(text, repository));
        return std::pair { view.get_index().value, words_of(evaluate(view, *evaluation.context)) };
    };
    const std::vector<std::uint32_t> all { 0xF }, none { 0 }, clear { 0x1 };

    const auto top = words_of_text(*evaluation.constructors, "(c_top)");
    EXPECT_EQ(top.second, all);
    // Cleared: the same index now names another kind.
    evaluation.constructors->clear();
    const auto bot = words_of_text(*evaluation.constructors, "(c_bot)");
    EXPECT_EQ(bot.first, top.first);
    EXPECT_EQ(bot.second, none);
    // Constructors interned after the first evaluations, children among them.
    EXPECT_EQ(words_of_text(*evaluation.constructors, "(c_atomic_state \"clear\")").second, clear);
    EXPECT_EQ(words_of_text(*evaluation.constructors, "(c_or (c_atomic_state \"clear\") (c_not (c_bot)))").second, all);
    EXPECT_EQ(words_of_text(*evaluation.constructors, "(c_and (c_atomic_state \"clear\") (c_bot))").second, none);

    // Another repository of the family, and one of another family, served
    // in turn by the same builder: index 0 is the top concept in one, the
    // empty concept in the others.
    BasicConstructorRepository<B> other(evaluation.task->get_repository(), 1);
    const auto other_top = words_of_text(other, "(c_top)");
    EXPECT_EQ(other_top.first, bot.first);
    EXPECT_EQ(other_top.second, all);
    EXPECT_EQ(words_of_text(*evaluation.constructors, "(c_bot)").second, none);
    EXPECT_EQ(words_of_text(other, "(c_top)").second, all);

    BasicConstructorRepository<UnsFamilyTag> uns(evaluation.task->get_repository(), 1);
    EvaluationContext<UnsFamilyTag, GroundTag> uns_context(evaluation.context->get_state(), evaluation.builder, *evaluation.denotations);
    const auto uns_view = std::get<ConstructorView<Constructor<UnsFamilyTag, ConceptTag>, UnsFamilyTag>>(parse_constructor("(c_atomic_state \"clear\")", uns));
    EXPECT_EQ(uns_view.get_index().value, bot.first);
    EXPECT_EQ(words_of(evaluate(uns_view, uns_context)), clear);
    EXPECT_EQ(words_of_text(other, "(c_top)").second, all);
}
}
