/*
 * Pins the hashes of the keys for symbol views, relation bindings and terms, and checks what
 * interning and serializing do with them. A key holds a repository address, an identity, an index
 * and a value; the hash tests leave the address null, while the interning test shows that the
 * address still counts when keys are compared. The remaining tests cover input that cannot be
 * written: a term without a value fails before it gets an id, and an index that no layer holds
 * fails when its symbol is looked up.
 */
#include "error_text.hpp"
#include "serialization/intern.hpp"
#include "serialization/types/planning.hpp"
#include "serialization/types/planning_keys.hpp"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace planning_symbols_test
{
namespace
{
using namespace zub::serialization;
using namespace zub::serialization::types;
namespace qf = qel::formalism;

// Identity comes before index, the reverse of the order in the comments below: key(0, 1) is index
// 1 in repository 0.
ViewKey key(std::uint64_t identity, std::uint64_t index, std::uint64_t value = 0) { return { nullptr, identity, index, value }; }

// The packed number comes from the index type itself, so the tests follow its layout instead of
// repeating it. It is passed as the key's index, not as its value.
std::uint64_t binding(std::uint32_t relation, std::uint32_t row) { return qf::BindingIndex<qf::Predicate<qf::StaticTag>>(relation, row).value; }

TEST(PlanningKeys, WorkedHashes)
{
    // Symbol views: (index, identity).
    EXPECT_EQ(hash_view_key(key(0, 0)), 0x7703125c94u);
    EXPECT_EQ(hash_view_key(key(0, 1)), 0x77031276d4u);
    EXPECT_EQ(hash_view_key(key(1, 0)), 0x7703125c95u);
    EXPECT_EQ(hash_view_key(key(0, 0xFFFFFFFF)), 0xb5c3125c53u);
    // Relation bindings: (relation, row, identity).
    EXPECT_EQ(binding_key_hash(key(0, binding(0, 0))), 0x1eccd65b0d3du);
    // Relation 1 with row 2 and relation 2 with row 1 must hash apart, so the two numbers may not
    // be mixed in a way that ignores their order.
    EXPECT_EQ(binding_key_hash(key(3, binding(1, 2))), 0x1eccd6589bebu);
    EXPECT_EQ(binding_key_hash(key(3, binding(2, 1))), 0x1eccd65a4c99u);
    EXPECT_EQ(binding_key_hash(key(0, binding(0xFFFFFFFF, 0xFFFFFFFF))), 0x2e0ce65afd8du);
    // Terms: (alternative, value, identity); 0xFF is the empty variant.
    EXPECT_EQ(term_key_hash(key(0, 0, 5)), 0xee09c4ccc8u);
    // The same payload 5 under alternative 1 has another hash than under alternative 0, so equal
    // numbers of different kinds are told apart.
    EXPECT_EQ(term_key_hash(key(0, 1, 5)), 0xee09c4c6c0u);
    EXPECT_EQ(term_key_hash(key(0, 0xFF)), 0x7703121b13u);
}

TEST(PlanningKeys, TheKeysAreTheDeclaredOnes)
{
    using View = BindingView<qf::Predicate<qf::StaticTag>>;
    qf::Repository repository(3);
    const View view(repository, qf::BindingIndex<qf::Predicate<qf::StaticTag>>(1, 2));
    InternFunction intern(*native_type_of<View>().key);
    // Interning answers with an id and whether the key was new. The proposed 7 is taken here
    // because the map is still empty.
    EXPECT_EQ(intern(&view, 7), std::make_pair(std::size_t { 7 }, true));
    // The same binding through another repository object of the same identity
    // is another key: keys compare addresses as well.
    qf::Repository twin(3);
    const View other(twin, view.index);
    EXPECT_EQ(intern(&other, 8), std::make_pair(std::size_t { 8 }, true));
    // The proposed 9 is dropped: this key already has id 7, and the entry made for the twin in
    // between did not disturb it.
    EXPECT_EQ(intern(&view, 9), std::make_pair(std::size_t { 7 }, false));
}

TEST(PlanningSymbols, AnEmptyTermIsNeverInternedAndFailsTheRegistry)
{
    qf::Repository repository(0);
    const DataView<qf::Term> empty(repository, zub::Data<qf::Term> {});
    Dictionaries dictionaries;
    dictionaries.register_table<DataView<qf::Term>>("terms", "t", std::nullopt, {});
    EXPECT_EQ(message_of<std::runtime_error>([&] { dictionaries.serialize(empty); }), "variant::apply: no value");
    EXPECT_TRUE(dictionaries.failed);
    // The failure comes before a row is reserved, so not even a null placeholder is left behind.
    EXPECT_TRUE(dictionaries.tables[0].rows.empty());

    // The intern function gives out no id for it either.
    InternFunction intern(*native_type_of<DataView<qf::Term>>().key);
    EXPECT_EQ(message_of<std::runtime_error>([&] { intern(&empty, 0); }), "variant::apply: no value");
    zub::Data<qf::Term> number;
    number.value.emplace<std::uint32_t>(0);
    const DataView<qf::Term> variable(repository, number);
    // Id 0 was proposed for the empty term and is now accepted as new, so the failed attempt left
    // no entry in the map.
    EXPECT_EQ(intern(&variable, 0), std::make_pair(std::size_t { 0 }, true));
}

TEST(PlanningSymbols, IndicesNoLayerHoldsFailWithTheLookUpMessages)
{
    const auto message = [](auto view, const char* table)
    {
        Dictionaries dictionaries;
        dictionaries.register_table<decltype(view)>(table, "x", std::nullopt, {});
        // A binding refers to its predicate. Without this table the binding case would stop at an
        // unregistered type and not reach the look-up under test.
        dictionaries.register_table<SymbolView<qf::Predicate<qf::StaticTag>>>("predicates", "p", std::nullopt, {});
        return message_of<std::out_of_range>([&] { dictionaries.serialize(view); });
    };
    const auto repository = std::make_shared<qf::Repository>(0);
    // A layer with identity 1 on top of an empty parent: index 0 is missing from both, so the
    // search runs through the whole chain before it fails.
    qf::Repository task(1, repository);
    EXPECT_EQ(message(SymbolView<qf::Variable>(task, zub::Index<qf::Variable>(0)), "variables"), "Symbol index not found in any repository layer.");

    // The run-time demangler refuses the formalism views (too many template
    // arguments): the message spells the type as the compiler does.
    Dictionaries empty;
    // With no table registered the type is refused first, although index 0 is missing as well.
    const std::string unregistered = message_of<std::invalid_argument>([&] { empty.serialize(SymbolView<qf::Variable>(task, zub::Index<qf::Variable>(0))); });
    // Searching backwards from position 0 can match at the start alone, so the result 0 means the
    // message begins with this text; the rest of the long type name is left open.
    EXPECT_EQ(unregistered.rfind("Unregistered serialization type: zub::View<zub::Index<qel::formalism::Variable>, zub::formalism::Repository<zub::formalism::"
                                 "ConcurrentSymbolRepository<qel::formalism::Variable, zub::formalism::Object<qel::formalism::ObjectTag>, ",
                                 0),
              0u);
    // The relation is written first; then the row of objects.
    const qf::BindingIndex<qf::Predicate<qf::StaticTag>> missing(0, 0);
    EXPECT_EQ(message(BindingView<qf::Predicate<qf::StaticTag>>(task, missing), "bindings"), "Symbol index not found in any repository layer.");
}

}
}
