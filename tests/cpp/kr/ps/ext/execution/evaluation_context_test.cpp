// The execution evaluation context where Python cannot look: a context over a
// second execution repository that shares the state's planning, denotation
// and policy repositories, and the builder's pools after `intern` fails
// part-way (allocations made to fail one after another).

#include "failing_allocations.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/ps/ext/execution/context.hpp"
#include "kr/ps/repository.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace evaluation_context_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::ps::ext;
using Ground = qel::GroundTag;
namespace fp = qel::formalism::planning;

/// The initial state of the chain problem of the evaluation fixtures (objects
/// a to d), a policy and a denotation repository, and an execution repository
/// over them holding one execution state: program 0, the initial state,
/// module 0 in memory state 0, concept register 1 holding object 2, role
/// register 3 holding (object 0, object 3), no arguments, no caller.
struct Execution
{
    std::shared_ptr<qel::planning::StateRepository<Ground>> states;
    std::shared_ptr<dl::semantics::DenotationRepository> denotations;
    std::shared_ptr<ps::Repository<ExtFamilyTag>> policies;
    std::unique_ptr<ExecutionRepository<Ground>> own;
    ExecutionBuilder<Ground> builder;
    ExecutionStateView<Ground> state;

    Execution()
    {
        const std::string folder = std::string(PLANNING_FIXTURES) + "/evaluation/";
        const auto domain = fp::PlanningDomain::from_file(folder + "domain.pddl");
        auto task = std::make_shared<qel::planning::Task<Ground>>(fp::ground(fp::parse_task_file(domain, folder + "chain.pddl")));
        states = std::make_shared<qel::planning::StateRepository<Ground>>(0, task, false, std::make_shared<std::atomic<unsigned>>(1));
        denotations = dl::semantics::DenotationRepositoryFactory().create(task->get_planning_domain());
        policies = ps::RepositoryFactory<ExtFamilyTag>().create(std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(task->get_repository(), 0));
        own = repository(0);

        zub::Data<RegisterValues> registers;
        registers.concept_values[1].emplace(ObjectIndex(2));
        registers.role_values[3].emplace(ObjectPair { ObjectIndex(0), ObjectIndex(3) });
        zub::Data<CallArguments> arguments;
        zub::Data<CallStack> stack;
        stack.module = zub::Index<Module>(0);
        stack.memory_state = zub::Index<MemoryState>(0);
        stack.registers = own->get_or_create(registers).first;
        stack.arguments = own->get_or_create(arguments).first;
        zub::Data<ExecutionState<Ground>> record;
        record.program = zub::Index<ModuleProgram>(0);
        record.state = zub::Index<qel::planning::State<Ground>>(states->get_or_create_initial_state().get_index());
        record.call_stack = own->get_or_create(stack).first;
        record.phase = ExecutionPhase::INTERNAL;
        state = ExecutionStateView<Ground>(*own, own->get_or_create(record).first);
    }

    /// An execution state of the initial state in `own` whose frame (module
    /// 0, memory state 0, the registers and arguments of `state`) is called by
    /// `caller`.
    ExecutionStateView<Ground> called_by(zub::Index<CallStack> caller)
    {
        auto stack = (*own)[state.get_data().call_stack];
        stack.index = {};
        stack.caller.emplace(caller);
        auto record = state.get_data();
        record.index = {};
        record.call_stack = own->get_or_create(stack).first;
        return { *own, own->get_or_create(record).first };
    }

    /// A new execution repository over the same three repositories.
    std::unique_ptr<ExecutionRepository<Ground>> repository(std::uint32_t identity) const
    {
        return std::make_unique<ExecutionRepository<Ground>>(identity, states, denotations, policies);
    }

    ExtPolicyView<ModuleProgram> program() const { return { *policies, zub::Index<ModuleProgram>(0) }; }

    /// The (owned, free) counts of the builder's four pools.
    std::array<std::uint64_t, 8> pool_counts()
    {
        return { builder.get_register_values_pool().owned_count(), builder.get_register_values_pool().free_count(),
                 builder.get_call_arguments_pool().owned_count(),  builder.get_call_arguments_pool().free_count(),
                 builder.get_call_stack_pool().owned_count(),      builder.get_call_stack_pool().free_count(),
                 builder.get_execution_state_pool().owned_count(), builder.get_execution_state_pool().free_count() };
    }
};

std::array<std::size_t, 4> table_sizes(const ExecutionRepository<Ground>& repository)
{
    return { repository.get_register_values().size(), repository.get_call_arguments().size(), repository.get_call_stacks().size(),
             repository.get_execution_states().size() };
}

TEST(ExecutionEvaluationContext, ReadsTheStateFromItsOwnRepositoryAndInternsIntoTheGivenOne)
{
    Execution execution;
    const auto second = execution.repository(1);
    const EvaluationContext<Ground> context(*second, execution.builder, execution.program(), execution.state);
    EXPECT_EQ(context.get_state().get_index(), execution.state.get_data().state.value);
    ASSERT_TRUE(context.get_frame().registers.concepts[1].has_value());
    EXPECT_EQ(context.get_frame().registers.concepts[1]->get_index().value, 2u);

    const auto interned = context.intern(ExecutionPhase::INTERNAL);
    EXPECT_EQ(&interned.get_repository(), second.get());
    EXPECT_EQ(interned.get_index().value, 0u);
    EXPECT_EQ((table_sizes(*second)), (std::array<std::size_t, 4> { 1, 1, 1, 1 }));
    EXPECT_EQ((table_sizes(*execution.own)), (std::array<std::size_t, 4> { 1, 1, 1, 1 }));
    // The records in the second repository equal those of the first.
    const auto& stack = (*second)[interned.get_data().call_stack];
    EXPECT_EQ((*second)[stack.registers].identifying_members(), (*execution.own)[zub::Index<RegisterValues>(0)].identifying_members());
    EXPECT_EQ(interned.get_data().identifying_members(), execution.state.get_data().identifying_members());
}

TEST(ExecutionEvaluationContext, AFailingInternGivesEveryBorrowedRecordBack)
{
    Execution execution;
    const auto second = execution.repository(1);
    const EvaluationContext<Ground> context(*second, execution.builder, execution.program(), execution.state);
    // Warm the pools: one record each, all free.
    const auto own_copy = context.intern(ExecutionPhase::INTERNAL);
    const auto warm = execution.pool_counts();
    EXPECT_EQ(warm, (std::array<std::uint64_t, 8> { 1, 1, 1, 1, 1, 1, 1, 1 }));

    const auto third = execution.repository(2);
    const EvaluationContext<Ground> fresh(*third, execution.builder, execution.program(), execution.state);
    std::uint64_t failures = 0;
    for (std::int64_t allowed = 0;; ++allowed)
    {
        failing_allocations::fail_after(allowed);
        try
        {
            const auto interned = fresh.intern(ExecutionPhase::INTERNAL);
            failing_allocations::fail_after(-1);
            EXPECT_EQ(interned.get_data().identifying_members(), own_copy.get_data().identifying_members());
            break;
        }
        catch (const std::bad_alloc&)
        {
            ++failures;
            EXPECT_EQ(execution.pool_counts(), warm) << "after a failure at allocation " << allowed;
        }
    }
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(execution.pool_counts(), warm);
    EXPECT_EQ((table_sizes(*third)), (std::array<std::size_t, 4> { 1, 1, 1, 1 }));
}

TEST(ExecutionEvaluationContext, ACallerChainOfTheStatesRepositoryIsCopiedIntoTheGivenOne)
{
    Execution execution;
    // The outermost frame: module 1 in memory state 2, concept register 0 holding object 1, one argument.
    zub::Data<RegisterValues> registers;
    registers.concept_values[0].emplace(ObjectIndex(1));
    zub::Data<CallArguments> arguments;
    arguments.boolean_arguments.push_back(zub::Index<dl::semantics::Denotation<dl::BooleanTag>>(0));
    zub::Data<CallStack> outermost;
    outermost.module = zub::Index<Module>(1);
    outermost.memory_state = zub::Index<MemoryState>(2);
    outermost.registers = execution.own->get_or_create(registers).first;
    outermost.arguments = execution.own->get_or_create(arguments).first;
    const auto outer = execution.own->get_or_create(outermost).first;
    const auto state = execution.called_by(outer);

    // Indices in the second repository differ from those in the first.
    const auto second = execution.repository(1);
    auto unrelated = outermost;
    unrelated.index = {};
    unrelated.module = zub::Index<Module>(7);
    second->get_or_create(unrelated);

    const EvaluationContext<Ground> context(*second, execution.builder, execution.program(), state);
    const auto interned = context.intern(ExecutionPhase::INTERNAL);
    const auto& frame = (*second)[interned.get_data().call_stack];
    ASSERT_TRUE(frame.caller.has_value());
    const auto& caller = (*second)[*frame.caller];
    EXPECT_EQ(caller.module.value, 1u);
    EXPECT_EQ(caller.memory_state.value, 2u);
    EXPECT_FALSE(caller.caller.has_value());
    EXPECT_EQ((*second)[caller.registers].identifying_members(), registers.identifying_members());
    EXPECT_EQ((*second)[caller.arguments].boolean_arguments.size(), 1u);
    EXPECT_EQ(execution.pool_counts()[1], execution.pool_counts()[0]);

    // A chain that does not descend is refused, and every working record is back.
    auto looping = outermost;
    looping.index = {};
    looping.caller.emplace(zub::Index<CallStack>(execution.own->get_call_stacks().size()));
    const auto loop = execution.own->get_or_create(looping).first;
    const EvaluationContext<Ground> refused(*second, execution.builder, execution.program(), execution.called_by(loop));
    EXPECT_THROW(refused.intern(ExecutionPhase::INTERNAL), std::logic_error);
    const auto counts = execution.pool_counts();
    for (std::size_t pool = 0; pool < counts.size(); pool += 2)
    {
        EXPECT_EQ(counts[pool], counts[pool + 1]) << "pool " << pool / 2;
    }
}

}
}
