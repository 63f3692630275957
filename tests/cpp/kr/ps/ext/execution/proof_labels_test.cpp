// The hashes of the proof labels, computed here from their published folds,
// and the order of costs.

#include "kr/ps/ext/execution/proof_graph.hpp"
#include "kr/ps/repository.hpp"
#include "qel/formalism/repository.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace proof_labels_test
{
namespace
{
using namespace talvo::kr::ps::ext;

constexpr std::uint64_t K = 0x9e3779b9;

std::uint64_t c(std::uint64_t seed, std::uint64_t value) { return seed ^ (value + K + (seed << 6) + (seed >> 2)); }
std::uint64_t index_hash(std::uint32_t index) { return c(1, index) + K; }
// A record of two members: seed 2, one fold for each member in order, then K.
std::uint64_t pair_hash(std::uint64_t first, std::uint64_t second) { return c(c(2, first), second) + K; }

struct ProofLabels : testing::Test
{
    // Neither repository is given a record. Views over them can still be built, compared and
    // hashed, because that takes just the indices and the repository's identity, 7 here and 11
    // below.
    qel::formalism::Repository planning { 7 };
    ExecutionRepository<qel::GroundTag> executions { 11, nullptr, nullptr, nullptr };

    ModuleProgramProofStateTransition transition(double cost) const
    {
        return { .action = ActionView(planning, qel::formalism::BindingIndex<qel::formalism::planning::Action<qel::LiftedTag>>(3, 5)), .cost = cost };
    }

    /// The transition hash with the cost member hash `cost`.
    static std::uint64_t transition_hash(std::uint64_t cost)
    {
        // The halves 3 and 5 form one pair, and that pair is folded with the planning repository's
        // identity 7 to give the hash of the view.
        const auto action = pair_hash(pair_hash(index_hash(3), index_hash(5)), 7);
        return pair_hash(action, cost);
    }
};

TEST_F(ProofLabels, TransitionsHashTheirActionHalvesRepositoryAndCost)
{
    const zub::Hash<ModuleProgramProofStateTransition> hash;
    EXPECT_EQ(hash(transition(2.5)), transition_hash(std::bit_cast<std::uint64_t>(2.5)));
    // The two zeros compare equal but differ in their sign bit, so hashing the bits of -0.0
    // directly would give equal costs different hashes.
    EXPECT_EQ(hash(transition(0.0)), transition_hash(0));
    EXPECT_EQ(hash(transition(-0.0)), transition_hash(0));
    // NaN of either sign hashes to one fixed value, compares equal to the other and sorts after
    // infinity. The built-in comparison would leave NaN unequal to itself and unordered, which
    // breaks lookup and sorting of labels.
    EXPECT_EQ(hash(transition(std::nan(""))), transition_hash(0x9e3779b97f4a7c15));
    EXPECT_EQ(hash(transition(-std::numeric_limits<double>::quiet_NaN())), transition_hash(0x9e3779b97f4a7c15));
    EXPECT_EQ(transition(std::nan("")), transition(-std::numeric_limits<double>::quiet_NaN()));
    EXPECT_LT(transition(std::numeric_limits<double>::infinity()), transition(std::nan("")));
    EXPECT_FALSE(transition(std::nan("")) < transition(std::nan("")));
}

TEST_F(ProofLabels, EdgeLabelsFoldTheirOptionalMembers)
{
    const zub::Hash<ModuleProgramProofEdgeLabel> hash;
    // An absent member folds in 0, a present one c(1, its hash).
    EXPECT_EQ(hash(ModuleProgramProofEdgeLabel {}), c(c(2, 0), 0) + K);
    EXPECT_EQ(hash(ModuleProgramProofEdgeLabel {}), 0x296bcc16f5u);
    const auto present = c(1, transition_hash(std::bit_cast<std::uint64_t>(1.0)));
    // The same fold written out: with seed 1 the left shift gives 64 and the right shift 0.
    EXPECT_EQ(present, 1 ^ (transition_hash(std::bit_cast<std::uint64_t>(1.0)) + K + 64));
    EXPECT_EQ(hash(ModuleProgramProofEdgeLabel { .state_transition = transition(1.0), .rule = std::nullopt }), c(c(2, present), 0) + K);
}

TEST_F(ProofLabels, VertexLabelsFoldTheirStateViewAndFlags)
{
    const ModuleProgramProofVertexLabel<qel::GroundTag> label { .execution_state = ExecutionStateView<qel::GroundTag>(executions, zub::Index<ExecutionState<qel::GroundTag>>(4)),
                                                               .is_initial = true,
                                                               .is_goal = false,
                                                               .is_alive = true,
                                                               .is_unsolvable = false };
    // Five members: the view, as the pair of state index 4 and identity 11, then the flags as 0 or
    // 1 in declaration order. Neighbouring flags differ in value, so folding two of them in
    // swapped order changes the sequence.
    std::uint64_t seed = 5;
    for (const std::uint64_t member : { pair_hash(index_hash(4), 11), std::uint64_t { 1 }, std::uint64_t { 0 }, std::uint64_t { 1 }, std::uint64_t { 0 } })
    {
        seed = c(seed, member);
    }
    EXPECT_EQ(zub::Hash<ModuleProgramProofVertexLabel<qel::GroundTag>> {}(label), seed + K);
}

}
}
