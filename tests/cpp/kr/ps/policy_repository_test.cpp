/*
 * Checks the base family's policy records and the layered repository that stores them. Expected
 * hashes come from local folding helpers that mirror the record hash. A child repository numbers
 * its records after those of its parent, table by table, but resolves just its own indices. Stored
 * features may name constructors that don't exist, since storing doesn't look them up.
 */
#include "error_text.hpp"
#include "foundation/hash.hpp"
#include "foundation/murmur_hash.hpp"
#include "kr/ps/repository.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace policy_repository_test
{
namespace
{
using namespace talvo::kr;

using Repository = ps::Repository<BaseFamilyTag>;
using Concrete = ps::ConcreteFeature<BaseFamilyTag, DlTag, ps::dl::NumericalFeature>;
using Handle = ps::Feature<BaseFamilyTag, ps::dl::NumericalFeature>;

zub::Data<Concrete> concrete(std::uint32_t constructor, const char* symbol)
{
    zub::Data<Concrete> data;
    data.feature = zub::Index<dl::Constructor<BaseFamilyTag, dl::NumericalTag>>(constructor);
    data.symbol = symbol;
    return data;
}

constexpr std::uint64_t G = 0x9e3779b9;

std::uint64_t fold(std::uint64_t seed, std::uint64_t hash) { return seed ^ (hash + G + (seed << 6) + (seed >> 2)); }

// This is a single fold from seed 1 plus the final addition, with the shifts worked out: 1 << 6 is
// 64 and 1 >> 2 is 0.
std::uint64_t index_hash(std::uint64_t value) { return ((value + G + 64) ^ 1) + G; }

TEST(PolicyRecords, ConcreteFeatureHashFoldsConstructorThenSymbolFromSeedTwo)
{
    const auto data = concrete(7, "holding");
    // Two members, so the seed is 2, and the constructor goes in before the symbol.
    const std::uint64_t seed = fold(fold(2, index_hash(7)), zub::hash_text("holding"));
    EXPECT_EQ(zub::Hash<zub::Data<Concrete>> {}(data), seed + G);
}

TEST(PolicyRecords, FeatureHandleHashesItsVariantFromTheAlternativeNumber)
{
    zub::Data<Handle> data;
    // An empty variant is hashed as 255, while a filled one folds its index from its alternative
    // number, here 0.
    EXPECT_EQ(zub::Hash<zub::Data<Handle>> {}(data), fold(1, 255) + G);
    data.variant = zub::Index<Concrete>(3);
    EXPECT_EQ(zub::Hash<zub::Data<Handle>> {}(data), fold(1, fold(0, index_hash(3))) + G);
}

TEST(PolicyRepository, TablesOfALayerContinueTheirParentsNumbering)
{
    auto constructors = std::make_shared<dl::BasicConstructorRepository<BaseFamilyTag>>(nullptr, 0);
    Repository parent(constructors, 0);
    for (const char* symbol : { "a", "b", "c" })
    {
        // The record needs to be a named variable because storing it writes the assigned index
        // back into it.
        auto data = concrete(0, symbol);
        parent.get_or_create(data);
    }
    Repository child(constructors, 1, &parent);
    EXPECT_EQ(child.get_parent(), &parent);
    EXPECT_EQ(child.get_root(), &parent);
    EXPECT_EQ(parent.get_root(), &parent);
    // The parent holds three concrete features, 0 to 2, so the child starts at 3. Its handle table
    // starts at 0 because the parent has no handles.
    EXPECT_EQ(child.get_table<Concrete>().base(), 3u);
    EXPECT_EQ(child.get_table<Handle>().base(), 0u);

    auto data = concrete(1, "d");
    EXPECT_EQ(child.get_or_create(data).first.value, 3u);
    EXPECT_EQ(data.index.value, 3u);
    // Index 0 belongs to the parent, and the child doesn't pass the look-up on.
    EXPECT_EQ(message_of([&] { (void) child[zub::Index<Concrete>(0)]; }), "Symbol index not found in local repository.");
    EXPECT_EQ(child[zub::Index<Concrete>(3)].symbol.view(), "d");

    auto more = concrete(0, "e");
    parent.get_or_create(more);
    // Clearing takes the base afresh from the parent's current size, now 4. After a parent is
    // cleared, its child must be cleared too before it numbers from 0 again.
    child.clear();
    EXPECT_EQ(child.get_table<Concrete>().base(), 4u);
    EXPECT_EQ(child.get_table<Concrete>().size(), 0u);
    parent.clear();
    child.clear();
    EXPECT_EQ(child.get_table<Concrete>().base(), 0u);
}

TEST(PolicyRepository, ARefusedEmptyVariantStoresNothing)
{
    auto repository = ps::RepositoryFactory<BaseFamilyTag>().create(std::make_shared<dl::BasicConstructorRepository<BaseFamilyTag>>(nullptr, 0));
    zub::Data<Handle> empty;
    // The failure comes before anything is stored, so the table stays empty and the record's index
    // is untouched.
    EXPECT_EQ(message_of([&] { repository->get_or_create(empty); }), "variant::apply: no value");
    EXPECT_EQ(empty.index.value, 0u);
    EXPECT_EQ(repository->get_table<Handle>().size(), 0u);
}

}
}
