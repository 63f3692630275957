// The text form of feature grammars where Python cannot build the case:
// names that need escapes, handles and category records that hold nothing,
// and records missing from their tables.

#include "error_text.hpp"
#include "formalism_symbols.hpp"
#include "kr/dl/grammar/text_form.hpp"
#include "qel/formalism/repository.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace grammar_text_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using Family = grammar::FamilyTag<B>;
using qel::formalism::FluentTag;
using qel::formalism::StaticTag;
using Repository = BasicConstructorRepository<Family>;
// Each child in a grammar is one of these handles, which holds either a constructor or a
// non-terminal of the category C.
template<typename C>
using Handle = grammar::ConstructorOrNonTerminal<B, C>;

struct GrammarText : testing::Test
{
    // The layer has to be declared before the repository: members are initialized in declaration
    // order, and the repository takes the layer in its initializer.
    std::shared_ptr<qel::formalism::Repository> layer = std::make_shared<qel::formalism::Repository>(1);
    Repository repository { layer, 0 };

    template<typename T>
    zub::Index<T> intern(zub::Data<T> record)
    {
        return repository.get_or_create(record).first;
    }

    /// The handle of the kind record, through its category record.
    template<typename K>
    zub::Index<Handle<typename KindCategory<K>::category>> constructor(zub::Data<K> record)
    {
        // Records are interned from the inside out, kind, category and then handle, because each
        // stores the index of the one before. Skipping the category level would leave a handle
        // with nothing it can hold.
        zub::Data<CategoryHandleOf<K>> category;
        category.variant = intern(std::move(record));
        zub::Data<Handle<typename KindCategory<K>::category>> handle;
        handle.variant = intern(category);
        return intern(handle);
    }

    template<typename C>
    zub::Index<Handle<C>> non_terminal(const std::string& name)
    {
        zub::Data<grammar::NonTerminal<B, C>> record;
        record.name = zub::String(name);
        zub::Data<Handle<C>> handle;
        // The handle points straight at the non-terminal, with no category record in between as
        // there is for constructors.
        handle.variant = intern(record);
        return intern(handle);
    }

    template<typename C>
    std::string rule(const std::string& name, std::vector<zub::Index<Handle<C>>> alternatives)
    {
        zub::Data<grammar::NonTerminal<B, C>> left;
        left.name = zub::String(name);
        zub::Data<grammar::DerivationRule<B, C>> record;
        // A rule's left side is the non-terminal itself and not a handle. As equal names intern to
        // one record, it is the same one that non_terminal() with this name refers to.
        record.non_terminal = intern(left);
        record.alternatives = zub::Vector<zub::Index<Handle<C>>>(alternatives.begin(), alternatives.end());
        return fmt::format("{}", view_of(repository, intern(record)));
    }

    template<typename C>
    std::string text(zub::Index<Handle<C>> handle)
    {
        return fmt::format("{}", view_of(repository, handle));
    }
};
}

TEST_F(GrammarText, NamesPrintInTheDebugPresentationNonTerminalsAsStored)
{
    zub::Data<grammar::Concept<B, AtomicStateTag<FluentTag>>> quote;
    quote.predicate = add_predicate<FluentTag>(*layer, "say \"hi\"\\now", 1);
    zub::Data<grammar::Concept<B, OneOfTag>> objects;
    // The second object has an empty name. It prints as a pair of quotes, so it still shows up as
    // an element of the list.
    objects.objects = ObjectList { add_object(*layer, "a\"b"), add_object(*layer, "") };
    zub::Data<grammar::Concept<B, IntersectionTag>> both;
    both.lhs = constructor(quote);
    // The name contains quotes, a space and parentheses on purpose: a non-terminal is printed
    // without quoting or escaping, unlike the predicate and object names beside it.
    both.rhs = non_terminal<ConceptTag>("N \"1\" (x)");
    EXPECT_EQ(text(constructor(both)), R"((c_and (c_atomic_state "say \"hi\"\\now") N "1" (x)))");
    // The predicate's quotes and backslash are escaped. In the rule below, the alternatives stand
    // in one pair of parentheses, joined by "or".
    EXPECT_EQ(rule<ConceptTag>("A", { constructor(objects), constructor(both) }),
              R"((A (c_one_of "a\"b" "" or c_and (c_atomic_state "say \"hi\"\\now") N "1" (x))))");
    // The width applies to the finished text: one character in a field of 9 gets 8 spaces before
    // it.
    EXPECT_EQ(fmt::format("[{:>9}]", view_of(repository, non_terminal<ConceptTag>("N"))), "[        N]");
}

TEST_F(GrammarText, EmptyHandlesPrintInvalidEmptyCategoriesThrow)
{
    // A handle that holds nothing can be interned like any other record, and printed alone or as a
    // child it gives a placeholder instead of failing.
    const auto empty_handle = intern(zub::Data<Handle<ConceptTag>> {});
    zub::Data<grammar::Concept<B, NegationTag>> over_empty_handle;
    over_empty_handle.arg = empty_handle;
    EXPECT_EQ(text(constructor(over_empty_handle)), "(c_not <invalid>)");
    EXPECT_EQ(text(empty_handle), "<invalid>");
    // Here the argument's own variant is empty, so there is not even a handle to look up, and the
    // placeholder is the same.
    EXPECT_EQ(text(constructor(zub::Data<grammar::Numerical<B, CountTag>> {})), "(n_count <invalid>)");
    EXPECT_EQ(text(constructor(zub::Data<grammar::Boolean<B, NonemptyTag>> {})), "(b_nonempty <invalid>)");

    // A rule's alternative that holds nothing, and a child naming a category
    // record that holds nothing, make printing fail.
    EXPECT_EQ(message_of([&] { rule<ConceptTag>("A", { non_terminal<ConceptTag>("B"), empty_handle }); }), "variant::apply: no value");
    zub::Data<Handle<ConceptTag>> over_empty_category;
    // The handle is filled this time, but the category record it names is empty. The placeholder
    // covers only the handle level, so printing throws, both for the handle alone and below a
    // negation.
    over_empty_category.variant = intern(zub::Data<grammar::Constructor<B, ConceptTag>> {});
    const auto broken = intern(over_empty_category);
    EXPECT_EQ(message_of([&] { text(broken); }), "variant::apply: no value");
    zub::Data<grammar::Concept<B, NegationTag>> over_broken;
    over_broken.arg = broken;
    EXPECT_EQ(message_of([&] { text(constructor(over_broken)); }), "variant::apply: no value");
    // A rule without alternatives is no error and prints an empty pair of parentheses.
    EXPECT_EQ(rule<ConceptTag>("E", {}), "(E ())");
}

TEST_F(GrammarText, MissingRecordsThrowAndLeaveNoText)
{
    const std::string missing = "Symbol index not found in local repository.";
    // The first alternative is valid and the second, 77, is in no table, so the failure comes in
    // the middle of the rule. The exception leaves the format call, and no partial text is
    // returned.
    EXPECT_EQ(message_of([&] { rule<RoleTag>("R", { non_terminal<RoleTag>("S"), zub::Index<Handle<RoleTag>>(77) }); }), missing);
    zub::Data<Handle<RoleTag>> dangling;
    // Interning does not check that the index inside a record exists, so a dangling handle can be
    // stored and fails only when it is printed.
    dangling.variant = zub::Index<grammar::NonTerminal<B, RoleTag>>(55);
    EXPECT_EQ(message_of([&] { text(intern(dangling)); }), missing);
    zub::Data<grammar::GrammarTag<B>> grammar;
    grammar.role_rules = { zub::Index<grammar::DerivationRule<B, RoleTag>>(9) };
    const auto view = view_of(repository, intern(grammar));
    EXPECT_EQ(message_of([&] { std::ignore = fmt::format("{}", view); }), missing);
    zub::Data<grammar::Concept<B, NominalTag>> unknown_object;
    // Objects are looked up through the formalism layers and not in the constructor tables, which
    // is why the message differs from the one above.
    unknown_object.object = ObjectIndex(31);
    EXPECT_EQ(message_of([&] { text(constructor(unknown_object)); }), "Symbol index not found in any repository layer.");
}
}
