// The kr stand-in's constructor reader where Python cannot reach: names that
// PDDL cannot write, the predicate kind a name selects, and formalism layers
// of other repositories.

#include "error_text.hpp"
#include "formalism_symbols.hpp"
#include "kr/dl/text_form.hpp"
#include "kr/semantic_error.hpp"
#include "qel/formalism/repository.hpp"
#include "reader/interner.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace constructor_reader_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using Repository = BasicConstructorRepository<B>;

// Two formalism layers, with the domain as parent of the task. The constructor repository is built
// over the task, so by default names from both layers resolve.
struct ConstructorReader : testing::Test
{
    std::shared_ptr<qel::formalism::Repository> domain = std::make_shared<qel::formalism::Repository>(1);
    std::shared_ptr<qel::formalism::Repository> task;
    std::shared_ptr<Repository> repository;

    ConstructorReader()
    {
        add_predicate<qel::formalism::StaticTag>(*domain, "s", 1);
        add_predicate<qel::formalism::FluentTag>(*domain, "f", 1);
        add_predicate<qel::formalism::DerivedTag>(*domain, "d", 1);
        // One name with the cases that quoting must handle: quotes, a backslash, control
        // characters, a two-byte UTF-8 letter and a final byte 0xFF, which is never valid in
        // UTF-8.
        add_predicate<qel::formalism::FluentTag>(*domain, "odd \"name\"\\\n\t\x01 \xC3\xA9 \xFF", 1);
        // The empty name lives in the domain layer and "a b" only in the task layer. The tests on
        // layers depend on this split.
        add_object(*domain, "");
        task = std::make_shared<qel::formalism::Repository>(2, domain);
        add_object(*task, "a b");
        repository = std::make_shared<Repository>(task, 0);
    }

    // Reads the text, prints it and reads the print again, which must give the same view.
    // Alternative 0 of the result is the concept, so the text must be a concept; the printed form
    // is returned for an exact comparison.
    std::string round_trip(const std::string& text)
    {
        const auto view = std::get<0>(parse_constructor(text, *repository));
        const auto printed = fmt::format("{}", view);
        EXPECT_EQ(std::get<0>(parse_constructor(printed, *repository)), view) << printed;
        return printed;
    }
};
}

TEST_F(ConstructorReader, PrintedNamesReadBack)
{
    const auto odd = round_trip(R"((c_atomic_state "odd \"name\"\\\n\t\x01 \u00e9 \xff"))");
    EXPECT_EQ(odd, R"((c_atomic_state "odd \"name\"\\\n\t\x01 )" "\xC3\xA9" R"( \xff"))");
    // \x61 is the letter a, so the last two names denote the same object. The list still keeps
    // both.
    EXPECT_EQ(round_trip(R"((c_one_of "" "a b" "\x61 b"))"), R"((c_one_of "" "a b" "a b"))");
    EXPECT_EQ(round_trip(R"((c_fillers (r_universal) "" ""))"), R"((c_fillers (r_universal) "" ""))");
}

TEST_F(ConstructorReader, TheNameSelectsThePredicateKind)
{
    // Gives the position of the chosen kind in the concept variant. The numbers below follow the
    // order of that variant's alternatives, so inserting or moving a kind shifts them.
    const auto kind_of = [&](const std::string& text)
    {
        const auto view = std::get<0>(parse_constructor(text, *repository));
        return static_cast<int>(view.get_data().variant.index());
    };
    EXPECT_EQ(kind_of("(c_atomic_state s)"), 2);
    EXPECT_EQ(kind_of("(c_atomic_state f)"), 3);
    EXPECT_EQ(kind_of("(c_atomic_state d)"), 4);
    EXPECT_EQ(kind_of("(c_atomic_goal s false)"), 5);
    EXPECT_EQ(kind_of("(c_atomic_goal d true)"), 7);
    // Here the number of arguments selects the kind, not a predicate: the same keyword gives 14
    // without a concept and 17 with one.
    EXPECT_EQ(kind_of("(c_at_most 1 (r_universal))"), 14);
    EXPECT_EQ(kind_of("(c_at_most 1 (r_universal) (c_top))"), 17);
}

TEST_F(ConstructorReader, NamesResolveOnlyInTheRepositorysLayers)
{
    // The domain's layer is a parent of the repository's: names resolve there only.
    EXPECT_EQ(fmt::format("{}", std::get<0>(parse_constructor(R"((c_nominal ""))", *repository, *domain))), R"((c_nominal ""))");
    // The object is in the task layer, which a lookup starting at the domain does not see.
    EXPECT_THROW(parse_constructor(R"((c_nominal "a b"))", *repository, *domain), UndefinedSymbolError);

    // Shares the domain as its parent but is not a layer of the constructor repository. The text
    // (c_top) names no symbol, so the refusal comes from the layers alone, and the unchanged table
    // size shows that nothing was interned first.
    const auto foreign = std::make_shared<qel::formalism::Repository>(3, domain);
    const auto interned = repository->get_table<ConceptHandle<B>>().size();
    EXPECT_EQ(message_of<std::invalid_argument>([&] { parse_constructor("(c_top)", *repository, *foreign); }),
              "The constructor repository was made for another PlanningDomain object than the domain given: make both from one PlanningDomain.");
    EXPECT_EQ(repository->get_table<ConceptHandle<B>>().size(), interned);
}

TEST_F(ConstructorReader, ViewsReachTheirSymbolsInTheLayersThatHoldThem)
{
    // Unwraps the handle to the concrete concept of the tag's type. The tag is passed as a value
    // so that the lambda can deduce the type; it must match the kind that the text produces.
    const auto kind = [&](const std::string& text, auto tag)
    {
        const auto handle = std::get<0>(parse_constructor(text, *repository));
        using K = typename decltype(tag)::type;
        return view_of(*repository, handle.get_data().variant.template get<zub::Index<K>>());
    };
    const auto constant = kind(R"((c_nominal ""))", std::type_identity<Concept<B, NominalTag>> {}).get_object();
    const auto object = kind(R"((c_nominal "a b"))", std::type_identity<Concept<B, NominalTag>> {}).get_object();
    // Addresses are compared: the view must refer to the layer that stores the symbol, even when
    // the lookup began in the task layer.
    EXPECT_EQ(&constant.get_repository(), domain.get());
    EXPECT_EQ(&object.get_repository(), task.get());
    EXPECT_EQ(object.get_data().name.view(), "a b");
    const auto predicate = kind("(c_atomic_goal d true)", std::type_identity<Concept<B, AtomicGoalTag<qel::formalism::DerivedTag>>> {}).get_predicate();
    EXPECT_EQ(&predicate.get_repository(), domain.get());
    EXPECT_EQ(predicate.get_data().name.view(), "d");
}

TEST_F(ConstructorReader, ErrorsCarryTheirLocation)
{
    try
    {
        parse_constructor("(c_and (c_top)\n  (c_top)", *repository);
        // Without this, a reader that accepted the text would pass the test unnoticed.
        FAIL();
    }
    catch (const ParseError& error)
    {
        EXPECT_EQ(error.get_diagnostic().message, "Unbalanced parenthesis: this '(' is never closed.");
        // The location is that of the outer parenthesis left open, not the end of the text on the
        // second line.
        EXPECT_EQ(error.get_diagnostic().location, zub::diagnostics::Location(zub::diagnostics::SourceLocation { 1, 1 }));
    }
    EXPECT_EQ(message_of<ParseError>([&] { parse_constructor(R"((c_one_of "\q"))", *repository); }), R"(Bad escape '\q' in a quoted name.)");
    // 0x110000 is one past the last Unicode code point, 0x10FFFF.
    EXPECT_EQ(message_of<ParseError>([&] { parse_constructor(R"((c_one_of "\U00110000"))", *repository); }), R"(Bad escape '\U00110000' in a quoted name.)");
}
}
