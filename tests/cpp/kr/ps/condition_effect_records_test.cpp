/*
 * Compares the hashes of condition and effect records with values worked out by hand, and checks
 * the error of a variant that holds nothing. A test fills a record, passes it to hash_of and
 * compares the result with a literal or an expression built from fold and index_hash. The expected
 * values share no code with the library's hashing, so a change there shows up as a failure.
 */
#include "error_text.hpp"
#include "foundation/hash.hpp"
#include "kr/ps/transitions.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace condition_effect_records_test
{
namespace
{
using namespace talvo::kr;

constexpr std::uint64_t G = 0x9e3779b9;

std::uint64_t fold(std::uint64_t seed, std::uint64_t hash) { return seed ^ (hash + G + (seed << 6) + (seed >> 2)); }

std::uint64_t index_hash(std::uint64_t value) { return ((value + G + 64) ^ 1) + G; }

template<typename T>
std::uint64_t hash_of(const zub::Data<T>& record)
{
    return zub::Hash<zub::Data<T>> {}(record);
}

using Increases = ps::ConcreteEffect<BaseFamilyTag, DlTag, ps::dl::NumericalFeature, ps::dl::Increases>;
using Negative = ps::ConcreteCondition<BaseFamilyTag, DlTag, ps::dl::BooleanFeature, ps::dl::Negative>;
using EffectVariant = ps::EffectVariant<BaseFamilyTag>;
using ConcreteEffectVariant = ps::ConcreteEffectVariant<BaseFamilyTag, DlTag>;

// The constant is 4 * G + 128: a feature hashes like index_hash applied twice, and the two flips
// of the lowest bit cancel because G is odd.
TEST(ConditionEffectRecords, AFeatureReferenceHashesToItsFeaturePlusAConstant)
{
    zub::Data<Increases> effect;
    effect.feature.value = 0;
    EXPECT_EQ(hash_of(effect), 0x278dde764u);
    for (const std::uint32_t feature : { 1u, 77u, 4000000000u })
    {
        effect.feature.value = feature;
        EXPECT_EQ(hash_of(effect), feature + 0x278dde764u);
        zub::Data<Negative> condition;
        condition.feature.value = feature;
        EXPECT_EQ(hash_of(condition), feature + 0x278dde764u);
    }
}

TEST(ConditionEffectRecords, VariantRecordsFoldTheHeldIndexIntoItsPosition)
{
    zub::Data<EffectVariant> variant;
    // With no alternative held, 255 takes the place of the inner fold.
    EXPECT_EQ(hash_of(variant), fold(1, 255) + G);
    variant.variant = zub::Index<ConcreteEffectVariant>(9);
    // The inner seed is the position of the held alternative, 0 here and 3 for Increases below.
    // With seed 0 both shifts vanish.
    const std::uint64_t h2 = 0 ^ (index_hash(9) + G);
    EXPECT_EQ(hash_of(variant), ((h2 + G + 64) ^ 1) + G);

    zub::Data<ConcreteEffectVariant> concrete;
    concrete.variant = zub::Index<Increases>(5);
    EXPECT_EQ(hash_of(concrete), fold(1, fold(3, index_hash(5))) + G);
}

TEST(ConditionEffectRecords, AnEmptyVariantHasNoAtom)
{
    const zub::Data<ps::ConcreteConditionVariant<BaseFamilyTag, DlTag>> empty {};
    EXPECT_EQ(message_of([&] { ps::detail::held(empty.variant); }), "variant::apply: no value");
}

}
}
