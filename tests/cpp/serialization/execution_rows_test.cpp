/*
 * Checks how execution records (registers, call arguments, call stacks and execution states) are
 * turned into table rows, mostly where that fails. Each test puts records into a repository,
 * registers tables with a chosen set of columns, serializes a view and inspects the rows left
 * behind. A column that is not selected is not read, so the same bad record can fail in one
 * Dictionaries and pass in another. A row is reserved before its columns are written, which is why
 * failures leave null entries.
 */
#include "error_text.hpp"
#include "serialization/intern.hpp"
#include "serialization/native_types.hpp"
#include "serialization/types/execution.hpp"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace execution_rows_test
{
namespace
{
using namespace talvo::kr::ps::ext;
using zub::serialization::Dictionaries;
using zub::serialization::native_type_of;
using zub::serialization::types::ExecutionView;
using Fields = std::vector<std::string>;

template<typename X>
using GroundView = ExecutionView<X, qel::GroundTag>;

/// An execution repository without state, denotation or policy repository:
/// the records below name none of them in the columns their tables select.
ExecutionRepository<qel::GroundTag> bare_repository() { return { 0, nullptr, nullptr, nullptr }; }

// Stores a call stack record and returns a view of it. None of the indices is checked here, so a
// frame can name itself as caller or registers that do not exist. Tests give each frame a
// different memory state to keep the records distinct, and the frames are numbered from 0 in order
// of creation.
GroundView<CallStack> frame(ExecutionRepository<qel::GroundTag>& repository, std::uint32_t memory_state, std::optional<std::uint32_t> caller, std::uint32_t registers = 0)
{
    zub::Data<CallStack> record;
    record.memory_state = zub::Index<MemoryState>(memory_state);
    record.registers = zub::Index<RegisterValues>(registers);
    if (caller)
        record.caller.emplace(*caller);
    return { repository, repository.get_or_create(record).first };
}

std::string rows_of(const Dictionaries& dictionaries, std::size_t table) { return boost::json::serialize(dictionaries.tables[table].rows); }

// The execution records stand after the classifiers, the ground ones first;
// the execution phase is the last native type.
TEST(ExecutionRows, NativeTypeOrderAndKey)
{
    const auto list = zub::serialization::native_types();
    // Compares addresses, not types. A type missing from the list gets the position list.size(),
    // which cannot equal the last position expected for ExecutionPhase.
    const auto position = [&](const auto& type) { return std::find(list.begin(), list.end(), &type) - list.begin(); };
    const auto first = position(native_type_of<GroundView<RegisterValues>>());
    EXPECT_EQ(position(native_type_of<ExecutionView<ExecutionState<qel::LiftedTag>, qel::LiftedTag>>()), first + 7);
    EXPECT_TRUE(*list[first - 1]->type == typeid(zub::View<zub::Index<talvo::kr::uns::Classifier>, talvo::kr::ps::Repository<talvo::kr::UnsFamilyTag>>));
    EXPECT_EQ(position(native_type_of<ExecutionPhase>()), static_cast<std::ptrdiff_t>(list.size()) - 1);

    // The key of a view: its index and the repository's identity, widened without sign.
    const auto repository = bare_repository();
    // No such record exists, and none is needed, as the key is made from the index alone and the
    // repository. With all 32 bits set, a signed widening would fill the upper half of the key's
    // index too.
    const GroundView<CallStack> view(repository, zub::Index<CallStack>(0xFFFFFFFF));
    const auto key = native_type_of<GroundView<CallStack>>().key->view(&view);
    EXPECT_EQ(key.index, 0xFFFFFFFFu);
    EXPECT_EQ(zub::serialization::hash_view_key(key), 0xb5c3125c53u);
}

TEST(ExecutionRows, APhaseOutsideItsNamesFailsOnlyWhenItsColumnIsSelected)
{
    auto repository = bare_repository();
    zub::Data<ExecutionState<qel::GroundTag>> record;
    // The value 2 has no name in the enumeration. The repository stores it as it is, and only
    // writing the phase column rejects it.
    record.phase = static_cast<ExecutionPhase>(2);
    const GroundView<ExecutionState<qel::GroundTag>> state(repository, repository.get_or_create(record).first);

    Dictionaries selected;
    selected.register_table<GroundView<ExecutionState<qel::GroundTag>>>("states", "s", Fields { "phase" }, {});
    EXPECT_EQ(message_of<std::invalid_argument>([&] { selected.serialize(state); }), "invalid ExecutionPhase");
    EXPECT_TRUE(selected.failed);
    EXPECT_EQ(rows_of(selected, 0), "[null]");

    Dictionaries unselected;
    // An empty list of fields selects no column, unlike std::nullopt, which selects them all. The
    // state still gets its key and a row, but the row is an empty object.
    unselected.register_table<GroundView<ExecutionState<qel::GroundTag>>>("states", "s", Fields {}, {});
    EXPECT_EQ(boost::json::serialize(unselected.serialize(state)), "\"s0\"");
    EXPECT_EQ(rows_of(unselected, 0), "[{}]");
}

TEST(ExecutionRows, ARecordOutsideItsStoreFailsWhenAColumnReadsIt)
{
    const auto repository = bare_repository();
    // The repository holds no call arguments, so index 3 is out of range. Making the view does not
    // notice, because the record is looked up only when a column needs it.
    const GroundView<CallArguments> arguments(repository, zub::Index<CallArguments>(3));
    Dictionaries selected;
    selected.register_table<GroundView<CallArguments>>("arguments", "a", std::nullopt, {});
    EXPECT_EQ(message_of<std::out_of_range>([&] { selected.serialize(arguments); }), "Symbol index not found in local repository.");

    Dictionaries unselected;
    unselected.register_table<GroundView<CallArguments>>("arguments", "a", Fields {}, {});
    unselected.serialize(arguments);
    EXPECT_EQ(rows_of(unselected, 0), "[{}]");
}

// Frame 1 calls frame 0, which names itself as its caller.
TEST(ExecutionRows, ACallerNotBelowItsFrameIsRefused)
{
    auto repository = bare_repository();
    // The first record gets number 0, so the caller 0 given here is the frame itself. A caller
    // must have a lower number than its frame, which makes every accepted chain end, and 0 is not
    // below 0.
    frame(repository, 0, 0);
    const auto called = frame(repository, 1, 0);
    Dictionaries dictionaries;
    dictionaries.register_table<GroundView<CallStack>>("frames", "f", Fields { "caller" }, {});
    EXPECT_EQ(message_of<std::logic_error>([&] { dictionaries.serialize(called); }), "Call stack caller chain is not finite.");
    EXPECT_EQ(rows_of(dictionaries, 0), "[null,null]");
}

// Frame 0's registers lie outside their store: the chain 2 -> 1 -> 0 fails
// at its end and leaves every row of it null, while the row written on the
// way (the empty registers of frames 2 and 1) stays.
TEST(ExecutionRows, AFailureAtTheEndOfAChainLeavesItsRowsNull)
{
    // Register columns are selected in this test, so unlike bare_repository() it supplies a
    // denotation repository.
    ExecutionRepository<qel::GroundTag> repository(0, nullptr, std::make_shared<talvo::kr::dl::semantics::DenotationRepository>(nullptr, 0), nullptr);
    zub::Data<RegisterValues> registers;
    repository.get_or_create(registers);
    // Only register record 0 exists, so 5 lies outside the store. The two frames below use the
    // default 0.
    frame(repository, 0, std::nullopt, 5);
    frame(repository, 1, 0);
    const auto inner = frame(repository, 2, 1);
    Dictionaries dictionaries;
    dictionaries.register_table<GroundView<CallStack>>("frames", "f", Fields { "registers", "caller" }, {});
    dictionaries.register_table<GroundView<RegisterValues>>("registers", "r", std::nullopt, {});
    EXPECT_EQ(message_of<std::out_of_range>([&] { dictionaries.serialize(inner); }), "Symbol index not found in local repository.");
    // Rows follow the order of visiting, so frame 2 has row 0, frame 1 row 1 and frame 0 row 2.
    EXPECT_EQ(rows_of(dictionaries, 0), "[null,null,null]");
    // Frame 2 writes the empty registers as the first row and frame 1 reuses it. The second row
    // was reserved for the registers of frame 0, whose look-up failed.
    EXPECT_EQ(rows_of(dictionaries, 1), "[{\"concept_values\":[null,null,null,null],\"role_values\":[null,null,null,null]},null]");
}

}
}
