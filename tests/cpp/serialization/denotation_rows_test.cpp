/*
 * Builds small concept and role denotations from raw 32-bit words and checks the rows they turn
 * into when serialized. The fixture names the objects and stores the words, registry() lays out
 * the tables, and serializing a denotation also interns the objects that are its members. Keys
 * such as o1 number the objects in the order they are first met, not by their index, so the
 * expected text depends on the order in which members are visited.
 */
#include "formalism_symbols.hpp"
#include "serialization/types/denotations.hpp"
#include "serialization/types/formalism.hpp"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace denotation_rows_test
{
namespace
{
namespace dl = talvo::kr::dl;
using zub::serialization::Dictionaries;
using zub::serialization::types::DenotationView;
using zub::serialization::types::ObjectView;

struct Denotations
{
    // Must stay declared before the denotation repository, whose initializer uses it.
    std::shared_ptr<qel::formalism::Repository> planning = std::make_shared<qel::formalism::Repository>(0);
    dl::semantics::DenotationRepository repository { planning, 0 };

    explicit Denotations(std::uint32_t objects)
    {
        for (std::uint32_t i = 0; i < objects; ++i)
            add_object(*planning, "x" + std::to_string(i));
    }

    /// The concept or role denotation over `size` objects of the given words, as stored.
    template<typename C>
    DenotationView<C> make(std::uint32_t size, const std::vector<std::uint32_t>& words)
    {
        zub::Data<dl::semantics::Denotation<C>> record;
        // The size is not compared with the number of named objects, so a test can store members
        // that no object stands for.
        record.size = size;
        record.words = repository.insert_words(words.data(), words.size());
        return { repository, repository.get_or_create<C>(record).first };
    }
};

// The order of registration fixes the positions in dictionaries.tables: objects 0, concepts 1,
// roles 2.
Dictionaries registry()
{
    Dictionaries dictionaries;
    dictionaries.register_table<ObjectView>("objects", "o", std::nullopt, {});
    dictionaries.register_table<DenotationView<dl::ConceptTag>>("concepts", "c", std::nullopt, {});
    dictionaries.register_table<DenotationView<dl::RoleTag>>("roles", "r", std::nullopt, {});
    return dictionaries;
}

std::string text_of(const boost::json::value& value) { return boost::json::serialize(value); }

// Bits 33 and 0 of 40 objects, and bits at 40 and above in the last word, which are no members.
TEST(DenotationRows, ConceptMembersAscendInTheLastWordUpToTheObjectCount)
{
    // All 64 objects exist, so a bit wrongly read at 40 or above would show up as an extra member
    // instead of failing its look-up.
    Denotations denotations(64);
    auto dictionaries = registry();
    const auto concept_ = denotations.make<dl::ConceptTag>(40, { 0x1u, 0x2u | 0xFFFFFF00u });
    EXPECT_EQ(text_of(dictionaries.serialize(concept_)), "\"c0\"");
    EXPECT_EQ(text_of(dictionaries.get_rows<DenotationView<dl::ConceptTag>>()), R"([{"values":["o0","o1"]}])");
    EXPECT_EQ(text_of(dictionaries.get_rows<ObjectView>()), R"([{"name":"x0"},{"name":"x33"}])");
}

// The pairs (2, 0) and (0, 1), and (1, 1), over three objects: rows in order, objects first met pair by pair.
TEST(DenotationRows, RolePairsGoByFirstThenSecondObject)
{
    Denotations denotations(3);
    auto dictionaries = registry();
    // Each first object has one word, whose bits are the second objects: 0x2 gives (0, 1), the
    // next 0x2 gives (1, 1), and 0x1 gives (2, 0). The 0x8 is bit 3, beyond the three objects, and
    // must be ignored.
    const auto role = denotations.make<dl::RoleTag>(3, { 0x2u, 0x2u, 0x1u | 0x8u });
    dictionaries.serialize(role);
    EXPECT_EQ(text_of(dictionaries.get_rows<DenotationView<dl::RoleTag>>()), R"([{"values":[["o0","o1"],["o1","o1"],["o2","o0"]]}])");
    EXPECT_EQ(text_of(dictionaries.get_rows<ObjectView>()), R"([{"name":"x0"},{"name":"x1"},{"name":"x2"}])");
}

// A member no layer holds fails before any member is written.
TEST(DenotationRows, AMemberNoLayerHoldsFailsBeforeAnyObjectRow)
{
    Denotations denotations(2);
    auto dictionaries = registry();
    // The members are 0 and 33, of which only 0 has a name.
    const auto concept_ = denotations.make<dl::ConceptTag>(40, { 0x1u, 0x2u });
    try
    {
        dictionaries.serialize(concept_);
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "Symbol index not found in any repository layer.");
    }
    EXPECT_TRUE(dictionaries.failed);
    // Object 0 could have been written, so the empty table shows that the members are looked up
    // before the first of them is interned. The concept's own row was already reserved and stays
    // null.
    EXPECT_TRUE(dictionaries.tables[0].rows.empty());
    EXPECT_EQ(text_of(dictionaries.tables[1].rows), "[null]");
}

}
}
