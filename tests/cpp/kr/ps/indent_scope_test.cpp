/*
 * Checks the scope object that raises a stream's indentation level and brings it back on exit,
 * whether the block ends normally or by an exception. A small form printer exercises it at several
 * starting levels, and a real feature printer provides the failing case. The level belongs to the
 * stream, so it stays in force across separate calls that write to the same stream.
 */
#include "error_text.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/text_form.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace indent_scope_test
{
namespace
{
using namespace talvo::kr;

/// A form printed as the feature printer writes one: head, two member lines
/// one level deeper, the closing line.
void print_form(std::ostream& out)
{
    // The head gets no indentation of its own; placing it is left to the caller.
    out << "(:form\n";
    {
        ps::IndentScope scope(out);
        for (const char* member : { "(:a)", "(:b)" })
        {
            ps::write_indentation(out);
            out << member << '\n';
        }
    }
    // The scope has ended by now, so the closing parenthesis is indented at the level the form
    // started with.
    ps::write_indentation(out);
    out << ')';
}

long level_of(std::ostream& out) { return out.iword(ps::indentation_slot()); }

TEST(IndentScope, FreshStreamIndentsMembersByFourBlanks)
{
    std::ostringstream out;
    print_form(out);
    EXPECT_EQ(out.str(), "(:form\n    (:a)\n    (:b)\n)");
    EXPECT_EQ(level_of(out), 0);
}

TEST(IndentScope, PrintingAtLevelThreeIndentsFromThere)
{
    std::ostringstream out;
    out.iword(ps::indentation_slot()) = 3;
    print_form(out);
    EXPECT_EQ(out.str(), "(:form\n" + std::string(16, ' ') + "(:a)\n" + std::string(16, ' ') + "(:b)\n" + std::string(12, ' ') + ")");
    EXPECT_EQ(level_of(out), 3);
}

TEST(IndentScope, FormsOneAfterTheOtherLeaveLevelZero)
{
    std::ostringstream out;
    print_form(out);
    out << '\n';
    print_form(out);
    EXPECT_EQ(level_of(out), 0);
    EXPECT_EQ(out.str(), "(:form\n    (:a)\n    (:b)\n)\n(:form\n    (:a)\n    (:b)\n)");
}

TEST(IndentScope, NeverLowersTheLevelBelowZero)
{
    std::ostringstream out;
    {
        ps::IndentScope scope(out);
        // Resetting the level inside the scope puts it below what the scope set. A plain decrement
        // on exit would then leave -1.
        out.iword(ps::indentation_slot()) = 0;
    }
    EXPECT_EQ(level_of(out), 0);
    // A negative level set by hand is treated as no indentation.
    out.iword(ps::indentation_slot()) = -2;
    ps::write_indentation(out);
    EXPECT_EQ(out.str(), "");
}

TEST(IndentScope, APrinterThatThrowsRestoresTheLevel)
{
    auto constructors = std::make_shared<dl::BasicConstructorRepository<BaseFamilyTag>>(nullptr, 0);
    auto repository = ps::RepositoryFactory<BaseFamilyTag>().create(constructors);
    zub::Data<ps::ConcreteFeature<BaseFamilyTag, DlTag, ps::dl::BooleanFeature>> data;
    data.feature = zub::Index<dl::Constructor<BaseFamilyTag, dl::BooleanTag>>(5);
    data.symbol = "f";
    const auto feature = repository->get_or_create(data).first;
    std::ostringstream out;
    out.iword(ps::indentation_slot()) = 2;
    EXPECT_EQ(message_of([&] { ps::print_feature(out, *repository, feature); }), "Symbol index not found in local repository.");
    EXPECT_EQ(level_of(out), 2);
    // The symbol line is finished and the expression has just been opened. The members sit at
    // level 3, hence 12 blanks, while the head has none.
    EXPECT_EQ(out.str(), "(:boolean\n            (:symbol f)\n            (:expression ");
}

}
}
