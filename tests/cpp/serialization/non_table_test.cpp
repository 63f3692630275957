/*
 * Checks serialization of values that have no table of their own: enumerations, which turn a
 * stored byte straight into a quoted name, and a bidirectional graph, which fails through the
 * static graph inside it. Bytes go through the type-erased serialize overload, so a test can offer
 * values that no enumerator has. The registry's begun and failed flags are read after a call to
 * tell a refused call from one that started and then failed.
 */
#include "error_text.hpp"
#include "serialization/native_type.hpp"
#include "serialization/types/enumerations.hpp"
#include "serialization/types/graphs.hpp"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace non_table_test
{
namespace
{
using zub::serialization::Dictionaries;
using zub::serialization::native_type_of;

constexpr const char* failed_message = "Serialization failed; create a new dictionary registry";

/// The serialize entry of the enumeration E for a stored byte.
template<typename E>
std::string name_of_byte(Dictionaries& dictionaries, std::uint8_t byte)
{
    // The value goes in by address, with the native type of E as its sole description, so an
    // out-of-range byte can be offered without first making an E of it.
    return boost::json::serialize(dictionaries.serialize(native_type_of<E>(), &byte));
}

TEST(SerializationEnumerations, NamesAndOutOfRangeBytes)
{
    Dictionaries dictionaries;
    EXPECT_EQ(name_of_byte<qel::formalism::BooleanOperatorKind>(dictionaries, 5), "\">\"");
    EXPECT_EQ(name_of_byte<qel::formalism::NumericEffectOperatorKind>(dictionaries, 3), "\"scale-up\"");
    EXPECT_EQ(name_of_byte<qel::formalism::OptimizationDirection>(dictionaries, 1), "\"maximize\"");
    EXPECT_TRUE(dictionaries.begun);
    EXPECT_FALSE(dictionaries.failed);
    // A name needs no registered table and adds none, although the calls above did mark the
    // registry as begun.
    EXPECT_TRUE(dictionaries.tables.empty());

    // The tag carries just the enumeration type; its value is not read. Each call takes a fresh
    // registry, because the first failure would make later calls report the failed registry
    // instead of the bad byte.
    const auto out_of_range = [](auto tag, std::uint8_t byte)
    {
        Dictionaries fresh;
        const std::string message = message_of([&] { name_of_byte<decltype(tag)>(fresh, byte); });
        EXPECT_TRUE(fresh.failed);
        return message;
    };
    // 6 is the first byte past the range, since 5 is still named ">" above.
    EXPECT_EQ(out_of_range(qel::formalism::BooleanOperatorKind {}, 6), "invalid BooleanOperatorKind");
    EXPECT_EQ(out_of_range(qel::formalism::ArithmeticOperatorKind {}, 4), "invalid ArithmeticOperatorKind");
    EXPECT_EQ(out_of_range(qel::formalism::NumericEffectOperatorKind {}, 255), "invalid NumericEffectOperatorKind");
    EXPECT_EQ(out_of_range(qel::formalism::OptimizationDirection {}, 2), "invalid OptimizationDirection");
}

TEST(SerializationEnumerations, FailedRegistryIsRefusedBeforeTheValue)
{
    Dictionaries dictionaries;
    dictionaries.failed = true;
    EXPECT_EQ(message_of([&] { name_of_byte<qel::formalism::OptimizationDirection>(dictionaries, 0); }), failed_message);
    // Byte 9 is out of range, yet the message is the same as for the valid 0: the failed flag is
    // tested before the byte is looked at, and begun stays false.
    EXPECT_EQ(message_of([&] { name_of_byte<qel::formalism::OptimizationDirection>(dictionaries, 9); }), failed_message);
    EXPECT_FALSE(dictionaries.begun);
}

TEST(SerializationNonTableTypes, BidirectionalGraphRaisesTheErrorOfItsStaticGraph)
{
    using zub::serialization::types::BidirectionalAnnotatedStateGraph;
    const BidirectionalAnnotatedStateGraph<qel::LiftedTag> graph;
    Dictionaries dictionaries;
    EXPECT_EQ(message_of([&] { dictionaries.serialize(graph); }),
              "Unregistered serialization type: talvo::graphs::StaticGraph<talvo::datasets::AnnotatedStateGraphVertexLabel<qel::LiftedTag>, "
              "talvo::datasets::StateGraphEdgeLabel>");
    // Both flags are set, so the call got past the usability check and failed during the work.
    EXPECT_TRUE(dictionaries.begun && dictionaries.failed);
    EXPECT_TRUE(dictionaries.tables.empty());
}
}
}
