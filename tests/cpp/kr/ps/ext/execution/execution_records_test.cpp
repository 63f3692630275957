/*
 * Pins how execution records are interned, hashed, pooled and printed. A test fills a record and
 * hands it to get_or_create, which returns an index and whether the record was new; a view then
 * pairs an index with its repository for hashing, ordering and text. Expected record hashes are
 * rebuilt from c and index_hash instead of being taken from the library. The last test also
 * supplies denotation and policy repositories, because it prints complete frames.
 */
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/ext/execution/texts.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "kr/ps/ext/memory_state.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/module_symbol.hpp"
#include "kr/ps/repository.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace execution_records_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::ps::ext;

using Ground = qel::GroundTag;
using Repository = ExecutionRepository<Ground>;

constexpr std::uint64_t K = 0x9e3779b9;

// The shifts make the order of folded values matter. With seed 0 the result is value + K, and with
// seed 1 it is 1 ^ (value + K + 64).
std::uint64_t c(std::uint64_t seed, std::uint64_t value) { return seed ^ (value + K + (seed << 6) + (seed >> 2)); }
// A record starts from its member count, here 1, and adds K once at the end.
std::uint64_t index_hash(std::uint32_t index) { return K + c(1, index); }

// The three null pointers take the places of the state, denotation and policy repositories.
// Interning and the view operators tested here work without them; printing a complete frame does
// not, since it needs the names of the module and memory state.
std::unique_ptr<Repository> bare_repository(std::uint32_t identity = 0) { return std::make_unique<Repository>(identity, nullptr, nullptr, nullptr); }

template<typename X>
zub::Optional<zub::Index<X>> some(std::uint32_t index)
{
    return zub::Optional<zub::Index<X>>(zub::Index<X>(index));
}

// Registers and arguments refer to index 0 whether or not such records exist, which works because
// interning does not look the references up. The caller stays absent, which marks an outermost
// frame.
zub::Data<CallStack> frame(std::uint32_t module, std::uint32_t memory_state)
{
    zub::Data<CallStack> record;
    record.module = zub::Index<Module>(module);
    record.memory_state = zub::Index<MemoryState>(memory_state);
    record.registers = zub::Index<RegisterValues>(0);
    record.arguments = zub::Index<CallArguments>(0);
    return record;
}

TEST(ExecutionRepository, EqualRecordsInternToOneIndexFromTheTableBase)
{
    auto repository = bare_repository();
    auto first = frame(0, 0);
    // A new record gets its index written back into the object passed in. The duplicate below
    // learns the existing index from the return value alone and keeps its own at the maximum,
    // meaning unset.
    EXPECT_EQ(repository->get_or_create(first), std::make_pair(zub::Index<CallStack>(0), true));
    EXPECT_EQ(first.index.value, 0u);
    auto again = frame(0, 0);
    EXPECT_EQ(repository->get_or_create(again), std::make_pair(zub::Index<CallStack>(0), false));
    EXPECT_TRUE(again.index.is_max());
    auto second = frame(0, 1);
    EXPECT_EQ(repository->get_or_create(second), std::make_pair(zub::Index<CallStack>(1), true));
    EXPECT_EQ((*repository)[zub::Index<CallStack>(1)].memory_state.value, 1u);
    EXPECT_THROW((*repository)[zub::Index<CallStack>(2)], std::out_of_range);
}

TEST(ExecutionRepository, AbsentRegisterSlotsCompareAndHashWithoutTheirValueBytes)
{
    auto repository = bare_repository();
    zub::Data<RegisterValues> clean;
    clean.concept_values[1].emplace(ObjectIndex(3));
    zub::Data<RegisterValues> dirty = clean;
    // Setting and then clearing a slot may leave the old value's bytes behind. Equality and hash
    // must go by the presence flag, or these two records would get separate indices.
    dirty.concept_values[0].emplace(ObjectIndex(9));
    dirty.concept_values[0].reset();
    dirty.role_values[2].emplace(ObjectPair { ObjectIndex(1), ObjectIndex(2) });
    dirty.role_values[2].reset();
    EXPECT_EQ(repository->get_or_create(clean).first, repository->get_or_create(dirty).first);
    EXPECT_EQ(repository->get_register_values().size(), 1u);

    zub::Data<RegisterValues> other = clean;
    other.role_values[2].emplace(ObjectPair { ObjectIndex(1), ObjectIndex(2) });
    EXPECT_EQ(repository->get_or_create(other), std::make_pair(zub::Index<RegisterValues>(1), true));
    const auto& stored = (*repository)[zub::Index<RegisterValues>(1)];
    EXPECT_EQ(stored.role_values[2]->second.value, 2u);
    EXPECT_FALSE(stored.concept_values[0].has_value());
}

TEST(ExecutionRepository, ArgumentListsKeepTheirOrderAndRepetitions)
{
    auto repository = bare_repository();
    using Concepts = DenotationIndexList<dl::ConceptTag>;
    using C = zub::Index<dl::semantics::Denotation<dl::ConceptTag>>;
    // Lists are neither sorted nor stripped of repeats: the empty list, (1, 2), (2, 1) and (1, 2,
    // 2) get indices 0, 1, 2 and 3 in turn.
    const Concepts lists[] = { Concepts {}, Concepts { C(1), C(2) }, Concepts { C(2), C(1) }, Concepts { C(1), C(2), C(2) } };
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        zub::Data<CallArguments> record;
        record.concept_arguments = lists[i];
        EXPECT_EQ(repository->get_or_create(record), std::make_pair(zub::Index<CallArguments>(i), true)) << i;
    }
    zub::Data<CallArguments> empty;
    EXPECT_EQ(repository->get_or_create(empty), std::make_pair(zub::Index<CallArguments>(0), false));
    // The stored copy is read in place from the arena.
    const auto& stored = (*repository)[zub::Index<CallArguments>(3)];
    ASSERT_EQ(stored.concept_arguments.size(), 3u);
    EXPECT_EQ(stored.concept_arguments[2].value, 2u);
    EXPECT_FALSE(stored.concept_arguments.is_self_allocated());
}

TEST(ExecutionRepository, AbsentCallerAndCallerZeroAreDifferentFrames)
{
    auto repository = bare_repository();
    auto outermost = frame(0, 0);
    auto called = frame(0, 0);
    // Caller 0 is a real frame, the outermost one interned just below, so an absent caller must
    // not be treated as index 0.
    called.caller = some<CallStack>(0);
    EXPECT_EQ(repository->get_or_create(outermost).first.value, 0u);
    EXPECT_EQ(repository->get_or_create(called), std::make_pair(zub::Index<CallStack>(1), true));
}

TEST(ExecutionRepository, ExecutionStatesDifferingInPhaseGetTwoIndices)
{
    auto repository = bare_repository();
    zub::Data<ExecutionState<Ground>> external;
    EXPECT_EQ(external.phase, ExecutionPhase::EXTERNAL);
    external.state = zub::Index<qel::planning::State<Ground>>(12);
    auto internal = external;
    internal.phase = ExecutionPhase::INTERNAL;
    EXPECT_EQ(repository->get_or_create(external), std::make_pair(zub::Index<ExecutionState<Ground>>(0), true));
    EXPECT_EQ(repository->get_or_create(internal), std::make_pair(zub::Index<ExecutionState<Ground>>(1), true));
    EXPECT_EQ(repository->get_or_create(external).second, false);
}

TEST(ExecutionRecords, HashAsTheirMembersFoldedFromTheirCount)
{
    zub::Data<RegisterValues> registers;
    registers.concept_values[1].emplace(ObjectIndex(5));
    registers.role_values[0].emplace(ObjectPair { ObjectIndex(1), ObjectIndex(2) });
    // A slot array starts from its length 4. An absent slot folds in 0 and a present one c(1,
    // value hash), so the same object in another register gives another sequence of folds.
    std::uint64_t concepts = 4;
    for (const std::uint64_t slot : { std::uint64_t { 0 }, c(1, index_hash(5)), std::uint64_t { 0 }, std::uint64_t { 0 } })
        concepts = c(concepts, slot);
    std::uint64_t roles = 4;
    // The object pair folds its two index hashes from seed 0 and adds no closing K, unlike a
    // record of two members.
    for (const std::uint64_t slot : { c(1, c(c(0, index_hash(1)), index_hash(2))), std::uint64_t { 0 }, std::uint64_t { 0 }, std::uint64_t { 0 } })
        roles = c(roles, slot);
    EXPECT_EQ(zub::Hash<zub::Data<RegisterValues>> {}(registers), K + c(c(2, concepts), roles));

    zub::Data<CallArguments> arguments;
    arguments.boolean_arguments.push_back(zub::Index<dl::semantics::Denotation<dl::BooleanTag>>(7));
    // A list starts from its size, so the three empty lists hash to 0 and the list with a single
    // index to c(1, index_hash(7)).
    const std::uint64_t booleans = c(1, index_hash(7));
    EXPECT_EQ(zub::Hash<zub::Data<CallArguments>> {}(arguments), K + c(c(c(c(4, 0), 0), booleans), 0));

    auto called = frame(3, 4);
    called.registers = zub::Index<RegisterValues>(5);
    called.arguments = zub::Index<CallArguments>(6);
    called.caller = some<CallStack>(0);
    // Five members in the order module, memory state, registers, arguments, caller. Caller 0
    // contributes c(1, index_hash(0)), while the absent caller further down contributes 0.
    std::uint64_t stack = 5;
    for (const std::uint64_t member : { index_hash(3), index_hash(4), index_hash(5), index_hash(6), c(1, index_hash(0)) })
        stack = c(stack, member);
    EXPECT_EQ(zub::Hash<zub::Data<CallStack>> {}(called), K + stack);
    called.caller.reset();
    EXPECT_EQ(zub::Hash<zub::Data<CallStack>> {}(called), K + c(c(c(c(c(5, index_hash(3)), index_hash(4)), index_hash(5)), index_hash(6)), 0));

    zub::Data<ExecutionState<Ground>> state;
    state.program = zub::Index<ModuleProgram>(0);
    state.state = zub::Index<qel::planning::State<Ground>>(12);
    state.call_stack = zub::Index<CallStack>(1);
    state.phase = ExecutionPhase::INTERNAL;
    EXPECT_EQ(zub::Hash<zub::Data<ExecutionState<Ground>>> {}(state), K + c(c(c(c(4, index_hash(0)), index_hash(12)), index_hash(1)), 0));
}

TEST(ExecutionRecords, ViewsHashByIndexThenRepositoryIdentity)
{
    auto zero = bare_repository(0);
    auto one = bare_repository(1);
    const auto hash = [](const Repository& repository, std::uint32_t index)
    { return zub::Hash<CallStackView<Ground>> {}(CallStackView<Ground>(repository, zub::Index<CallStack>(index))); };
    // These numbers equal c(c(2, index_hash(index)), identity) + K, the fold of a record with two
    // members.
    EXPECT_EQ(hash(*zero, 0), 511152643220u);
    EXPECT_EQ(hash(*zero, 1), 511152649940u);
    EXPECT_EQ(hash(*one, 0), 511152643221u);
    // The index decides the order and the repository identity only breaks ties, so index 0 of
    // repository 1 comes before index 1 of repository 0.
    EXPECT_LT(CallStackView<Ground>(*one, zub::Index<CallStack>(0)), CallStackView<Ground>(*zero, zub::Index<CallStack>(1)));
    EXPECT_LT(CallStackView<Ground>(*zero, zub::Index<CallStack>(1)), CallStackView<Ground>(*one, zub::Index<CallStack>(1)));
    EXPECT_NE(CallStackView<Ground>(*zero, zub::Index<CallStack>(0)), CallStackView<Ground>(*one, zub::Index<CallStack>(0)));
}

TEST(ExecutionBuilder, WorkingRecordsStartEmptyAndComeBackOnEveryPath)
{
    ExecutionBuilder<Ground> builder;
    auto repository = bare_repository();
    zub::Data<CallStack>* lent = nullptr;
    try
    {
        // The record is borrowed inside the try block so that the lookup of index 7, which throws,
        // unwinds it and returns it to the pool. The next borrower then receives the same object.
        zub::PooledRecord<zub::Data<CallStack>> record(builder.get_call_stack_pool());
        lent = &*record;
        EXPECT_TRUE(record->module.is_max() && record->registers.is_max() && !record->caller.has_value());
        *record = frame(0, 0);
        repository->get_or_create(*record);
        (*repository)[zub::Index<CallStack>(7)];
    }
    catch (const std::out_of_range&)
    {
    }
    EXPECT_EQ(builder.get_call_stack_pool().free_count(), 1u);
    zub::PooledRecord<zub::Data<CallStack>> next(builder.get_call_stack_pool());
    EXPECT_EQ(&*next, lent);
    EXPECT_EQ(repository->get_call_stacks().size(), 1u);

    zub::PooledRecord<zub::Data<ExecutionState<Ground>>> state(builder.get_execution_state_pool());
    EXPECT_EQ(state->phase, ExecutionPhase::EXTERNAL);
    EXPECT_TRUE(state->program.is_max() && state->state.is_max() && state->call_stack.is_max());
    zub::PooledRecord<zub::Data<CallArguments>> arguments(builder.get_call_arguments_pool());
    EXPECT_TRUE(arguments->concept_arguments.empty() && arguments->numerical_arguments.empty());
}

TEST(ExecutionPhaseText, NamesBothPhasesAndRefusesOtherValues)
{
    EXPECT_EQ(to_string(ExecutionPhase::INTERNAL), "INTERNAL");
    EXPECT_EQ(to_string(ExecutionPhase::EXTERNAL), "EXTERNAL");
    try
    {
        to_string(static_cast<ExecutionPhase>(2));
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "invalid ExecutionPhase");
    }
}

TEST(CallStackText, ACallerChainThatDoesNotDescendIsRefused)
{
    auto repository = bare_repository();
    auto looping = frame(0, 0);
    // In an empty repository this frame will itself receive index 0, so it becomes its own caller.
    // Interning accepts that; it is the text writer that refuses a caller index not lower than its
    // frame's.
    looping.caller = some<CallStack>(0);
    repository->get_or_create(looping);
    std::string text;
    try
    {
        append_text(text, CallStackView<Ground>(*repository, zub::Index<CallStack>(0)));
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "Call stack caller chain is not finite.");
    }
    // The refusal comes before anything is appended, so the output string stays as it was.
    EXPECT_EQ(text, "");
}

TEST(CallStackText, AChainOfAnyDepthIsWrittenWithoutRecursion)
{
    // Printing a frame resolves its module's symbol and its memory state. Each of these records is
    // the first of its kind and gets index 0, the index that the module and frame(0, 0) refer to.
    auto policies = std::make_shared<ps::Repository<ExtFamilyTag>>(std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0), 0);
    zub::Data<MemoryState> state;
    state.name = "s";
    policies->get_or_create(state);
    zub::Data<ModuleSymbol> symbol;
    symbol.name = "m";
    policies->get_or_create(symbol);
    zub::Data<Module> module;
    module.symbol = zub::Index<ModuleSymbol>(0);
    module.entry_memory_state = zub::Index<MemoryState>(0);
    policies->get_or_create(module);
    // An empty denotation repository is enough, because the argument lists hold no denotations.
    Repository repository(0, nullptr, std::make_shared<dl::semantics::DenotationRepository>(nullptr, 0), policies);
    zub::Data<RegisterValues> registers;
    repository.get_or_create(registers);
    zub::Data<CallArguments> arguments;
    repository.get_or_create(arguments);
    // Deep enough that a writer calling itself once per frame could exhaust the thread's stack.
    constexpr std::uint32_t depth = 100000;
    for (std::uint32_t i = 0; i < depth; ++i)
    {
        auto record = frame(0, 0);
        if (i > 0)
            record.caller = some<CallStack>(i - 1);
        ASSERT_EQ(repository.get_or_create(record).first.value, i);
    }
    std::string text;
    append_text(text, CallStackView<Ground>(repository, zub::Index<CallStack>(depth - 1)));
    const std::string frame_text = "CallStack(module=m, memory_state=s, registers=RegisterValues(concepts=[<nullopt>, <nullopt>, <nullopt>, <nullopt>], "
                                   "roles=[<nullopt>, <nullopt>, <nullopt>, <nullopt>]), arguments=CallArguments(concepts=[], roles=[], booleans=[], "
                                   "numericals=[]), caller=";
    // Each frame adds its prefix and one closing bracket, and the absent caller of frame 0 adds 9
    // characters once. At depth 2 the text would be two prefixes, those 9 characters and two
    // brackets.
    EXPECT_EQ(text.size(), depth * (frame_text.size() + 1) + 9);
    EXPECT_EQ(text.substr(0, frame_text.size()), frame_text);
    EXPECT_EQ(text.substr(depth * frame_text.size(), 9), "<nullopt>");
    EXPECT_EQ(text.find_first_not_of(')', depth * frame_text.size() + 9), std::string::npos);
}

}
}
