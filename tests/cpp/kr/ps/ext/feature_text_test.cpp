/*
 * Checks the printed form of a concrete concept feature in the extended family, both when its
 * expression resolves and when it doesn't. The fixture stores a small chain of records, concept,
 * constructor handle and then concrete feature, and the printer follows that chain by index
 * through the feature repository. The indentation level travels in an integer slot of the stream,
 * so the tests set it beforehand and read it back afterwards.
 */
#include "error_text.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/text_form.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace feature_text_test
{
namespace
{
using namespace talvo::kr;

using Concrete = ps::ConcreteFeature<ExtFamilyTag, DlTag, dl::ConceptTag>;
using ConceptHandle = dl::Constructor<ExtFamilyTag, dl::ConceptTag>;

struct ExtFeatures
{
    std::shared_ptr<dl::BasicConstructorRepository<ExtFamilyTag>> constructors = std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0);
    std::shared_ptr<ps::Repository<ExtFamilyTag>> repository = ps::RepositoryFactory<ExtFamilyTag>().create(constructors);

    /// The concrete concept feature `symbol` over `(c_top)`, or over a
    /// constructor index that names nothing.
    zub::Index<Concrete> concrete(const char* symbol, bool dangling = false)
    {
        zub::Data<ConceptHandle> handle;
        if (!dangling)
        {
            zub::Data<dl::Concept<ExtFamilyTag, dl::TopTag>> top;
            handle.variant = constructors->get_or_create(top).first;
        }
        zub::Data<Concrete> data;
        // Index 7 is out of range because the fixture has stored no handle on the dangling path.
        // Storing the feature still succeeds, so the bad index shows up when the expression is
        // printed.
        data.feature = dangling ? zub::Index<ConceptHandle>(7) : constructors->get_or_create(handle).first;
        data.symbol = symbol;
        return repository->get_or_create(data).first;
    }
};

std::ostringstream stream_at_level(long level)
{
    std::ostringstream out;
    out.iword(ps::indentation_slot()) = level;
    return out;
}

TEST(ExtFeatureText, IndentsItsOwnHeadAtTheStreamsLevelAndRestoresIt)
{
    ExtFeatures features;
    auto out = stream_at_level(2);
    ps::print_feature(out, *features.repository, features.concrete("c1"));
    // Each level is worth four blanks: level 2 puts the head and the closing parenthesis at 8, and
    // the members, one level deeper, at 12.
    EXPECT_EQ(out.str(), std::string(8, ' ') + "(:concept\n" + std::string(12, ' ') + "(:symbol c1)\n" + std::string(12, ' ') + "(:expression (c_top))\n"
                             + std::string(8, ' ') + ")");
    EXPECT_EQ(out.iword(ps::indentation_slot()), 2);
    EXPECT_EQ(ps::feature_text(*features.repository, features.concrete("c1")), "(:concept\n    (:symbol c1)\n    (:expression (c_top))\n)");
}

TEST(ExtFeatureText, AFailingLookUpLeavesWhatWasWrittenAndTheLevel)
{
    ExtFeatures features;
    auto out = stream_at_level(2);
    const auto dangling = features.concrete("d", true);
    EXPECT_EQ(message_of([&] { ps::print_feature(out, *features.repository, dangling); }), "Symbol index not found in local repository.");
    // The expression is looked up after its opening text has gone out, so the output ends right
    // where the concept would have started.
    EXPECT_EQ(out.str(), std::string(8, ' ') + "(:concept\n" + std::string(12, ' ') + "(:symbol d)\n" + std::string(12, ' ') + "(:expression ");
    EXPECT_EQ(out.iword(ps::indentation_slot()), 2);
}

}
}
