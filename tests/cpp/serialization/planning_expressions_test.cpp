/*
 * Pins the hashes of the keys under which planning expressions and search nodes are interned, and
 * checks how bad operator records fail. The hash tests build keys by hand and compare them with
 * fixed numbers, so a change to the packing or the mixing shows up at once. The failure tests put
 * a record in a repository, or make a view of an empty one, and serialize it through a registry
 * with a single table. An unknown operator byte and a variant without a value end in different
 * exception types.
 */
#include "error_text.hpp"
#include "serialization/types/planning.hpp"
#include "serialization/types/planning_keys.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace planning_expressions_test
{
namespace
{
using namespace zub::serialization;
using namespace zub::serialization::types;
namespace qf = qel::formalism;
namespace qfp = qel::formalism::planning;

// The address is null and the identity 0, so the expected hashes rest on the index and value
// fields alone.
ViewKey key(std::uint64_t index, std::uint64_t value) { return { nullptr, 0, index, value }; }

TEST(PlanningExpressionKeys, WorkedHashes)
{
    // Function expressions: (alternative, payload); alternative 1 carries the
    // operator's alternative and leading byte.
    EXPECT_EQ(expression_key_hash(key(0, constant_bits(0.0))), 0x9da96cb47eu);
    // Values that compare equal must share a key, so -0.0 gives the hash of 0.0. The two NaNs
    // below, which differ in sign and payload, share one hash as well, although NaN is not equal
    // to itself.
    EXPECT_EQ(expression_key_hash(key(0, constant_bits(-0.0))), 0x9da96cb47eu);
    EXPECT_EQ(expression_key_hash(key(0, constant_bits(1.5))), 0x3206009da96cb47eu);
    EXPECT_EQ(expression_key_hash(key(0, constant_bits(std::nan("")))), 0x2b5b34d6fcaa5c56u);
    EXPECT_EQ(expression_key_hash(key(0, constant_bits(-std::nan("7")))), 0x2b5b34d6fcaa5c56u);
    EXPECT_EQ(expression_key_hash(key(2, 5)), 0xee09c4f5e6u);
    EXPECT_EQ(expression_key_hash(key(3, 5)), 0xee09c4de17u);
    // The index field packs three bytes from the lowest up: alternative 1, the operator's
    // alternative 1 and leading byte 2, together 0x020101. The payload 3 goes in the value field.
    EXPECT_EQ(expression_key_hash(key(1 | (1 << 8) | (2 << 16), 3)), 0x297f407853560u);
    // FDR facts: (variable, value) as the two halves.
    EXPECT_EQ(binding_key_hash(key(3 | (std::uint64_t { 7 } << 32), 0)), 0x1eccd65a3d0au);
    EXPECT_EQ(binding_key_hash(key(0, 0)), 0x1eccd65b0d3du);
    // Arithmetic operators: (alternative, leading byte, index, identity).
    const auto arithmetic = [](std::uint64_t a, std::uint64_t b, std::uint64_t v, std::uint64_t w)
    { return arithmetic_key_hash({ nullptr, w, a | (b << 8), v }); };
    EXPECT_EQ(arithmetic(0, 0, 0, 0), 0x2974c03d20162u);
    EXPECT_EQ(arithmetic(1, 0, 0, 0), 0x2974c03d59909u);
    EXPECT_EQ(arithmetic(2, 0, 0, 0), 0x2974c03ca5eeau);
    EXPECT_EQ(arithmetic(0, 1, 0, 0), 0x2974c03d5488fu);
    EXPECT_EQ(arithmetic(1, 2, 3, 4), 0x2974c0298bf23u);
    // Boolean operators: (leading byte, index, identity).
    const auto boolean = [](std::uint64_t b, std::uint64_t v, std::uint64_t w) { return leading_byte_key_hash({ nullptr, w, b << 8, v }); };
    EXPECT_EQ(boolean(0, 0, 0), 0xb2dd6ceadafu);
    EXPECT_EQ(boolean(1, 0, 0), 0xb2dd6cd3be7u);
    EXPECT_EQ(boolean(0, 5, 1), 0xb2dd6ceabe9u);
}

/// Serializes the operator record `record` of a new repository into a table
/// of its view type: the message of the failure.
template<typename X>
std::string failure_of(zub::Data<X> record)
{
    qf::Repository repository(0);
    // Storing the record happens outside message_of, so the bad operator byte has to pass the
    // repository and the expected failure can come from serialize alone.
    const auto index = repository.get_or_create(record).first;
    Dictionaries dictionaries;
    // With no column selection every column is written, the operator among them.
    dictionaries.register_table<SymbolView<X>>("operators", "o", std::nullopt, {});
    return message_of<std::invalid_argument>([&] { dictionaries.serialize(SymbolView<X>(repository, index)); });
}

TEST(PlanningExpressions, KindBytesOutsideTheirEnumerationFailWhenTheOperatorIsWritten)
{
    zub::Data<qfp::FunctionExpression<qel::GroundTag>> one;
    one.value.emplace<double>(1.0);

    zub::Data<qfp::UnaryOperator<qel::GroundTag>> negation;
    // The cast puts in a byte that has no enumerator; the operand is a filled constant, so op is
    // the one bad part of the record.
    negation.op = static_cast<qf::ArithmeticOperatorKind>(4);
    negation.arg = one;
    EXPECT_EQ(failure_of(negation), "invalid ArithmeticOperatorKind");

    zub::Data<qfp::BinaryOperator<qel::GroundTag, qf::BooleanOperatorKind>> comparison;
    comparison.op = static_cast<qf::BooleanOperatorKind>(6);
    comparison.lhs = one;
    comparison.rhs = one;
    EXPECT_EQ(failure_of(comparison), "invalid BooleanOperatorKind");
}

TEST(PlanningExpressions, AnEmptyOperatorValueIsNeverInterned)
{
    qf::Repository repository(0);
    Dictionaries dictionaries;
    dictionaries.register_table<DataView<qfp::BooleanOperator<qel::GroundTag>>>("constraints", "c", std::nullopt, {});
    const DataView<qfp::BooleanOperator<qel::GroundTag>> empty(repository, {});
    EXPECT_EQ(message_of<std::runtime_error>([&] { dictionaries.serialize(empty); }), "variant::apply: no value");
    // No placeholder row is left, unlike after a failure inside a row: the error comes while the
    // key is formed, before an id is given out and a row reserved.
    EXPECT_TRUE(dictionaries.tables[0].rows.empty());
}

}

namespace
{
TEST(PlanningNodeKeys, WorkedHashes)
{
    using namespace zub::serialization;
    using namespace zub::serialization::types;
    // State (index 0, repository 0) with metric 0.0 or -0.0, NaN; state
    // (1, 0) with metric 1.0.
    EXPECT_EQ(node_key_hash({ nullptr, 0, 0, constant_bits(0.0) }), 0x1e7217edef9cu);
    EXPECT_EQ(node_key_hash({ nullptr, 0, 0, constant_bits(-0.0) }), 0x1e7217edef9cu);
    EXPECT_EQ(node_key_hash({ nullptr, 0, 0, constant_bits(-std::nan("3")) }), 0x9e3797b8973b4347u);
    EXPECT_EQ(node_key_hash({ nullptr, 0, 1, constant_bits(1.0) }), 0x3ff01e721687426cu);
}
}
}
