// The key hashes of the proof-label tables: the published checking values,
// through the keys that the tables intern with.

#include "kr/ps/repository.hpp"
#include "serialization/intern.hpp"
#include "serialization/types/proof_labels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace proof_label_keys_test
{
namespace
{
using namespace talvo::kr;
using zub::serialization::native_type_of;

template<typename L>
std::uint64_t key_hash(const L& label)
{
    // The key takes an untyped pointer, so it must belong to the label's exact type; deducing L
    // from the argument makes sure of that.
    return native_type_of<L>().key->hash(&label);
}

/// Repositories of identity 0 and, in each, the views of index 0.
struct ProofLabelKeys : testing::Test
{
    // The views built below refer to these repositories, which therefore live in the fixture and
    // last for the whole test.
    qel::formalism::Repository planning { 0 };
    ps::ext::ExecutionRepository<qel::GroundTag> executions { 0, nullptr, nullptr, nullptr };
    ps::Repository<BaseFamilyTag> base { std::make_shared<dl::BasicConstructorRepository<BaseFamilyTag>>(nullptr, 0), 0 };
    ps::Repository<ExtFamilyTag> ext { std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0), 0 };

    qel::planning::ActionView action() const
    {
        // No action was ever added, so index 0 names no record. That is enough here, because
        // hashing uses the index and the identity and does not look the record up.
        return qel::planning::ActionView(planning, qel::formalism::BindingIndex<qel::formalism::planning::Action<qel::LiftedTag>>(0, 0));
    }

    ps::ext::ModuleProgramProofStateTransition transition(double cost) const { return { .action = action(), .cost = cost }; }

    ps::ext::RuleVariantView ext_rule() const { return ps::ext::RuleVariantView(ext, zub::Index<ps::Rule<ExtFamilyTag>>(0)); }
};

TEST_F(ProofLabelKeys, ModuleProgramProofLabels)
{
    using Vertex = ps::ext::ModuleProgramProofVertexLabel<qel::GroundTag>;
    const ps::ext::ExecutionStateView<qel::GroundTag> state(executions, zub::Index<ps::ext::ExecutionState<qel::GroundTag>>(0));
    EXPECT_EQ(key_hash(Vertex { .execution_state = state }), 0x7fce3ffcf680d9c8u);
    // The flags are part of the hash: setting is_initial alone changes the result, and setting the
    // other three as well changes it again.
    EXPECT_EQ(key_hash(Vertex { .execution_state = state, .is_initial = true }), 0x7fce3ffcf764a6dfu);
    EXPECT_EQ(key_hash(Vertex { .execution_state = state, .is_initial = true, .is_goal = true, .is_alive = true, .is_unsolvable = true }),
              0x7fce3ffcf764b3afu);

    EXPECT_EQ(key_hash(transition(0.0)), 0x7a5dd09a6f99bu);
    // Both zeros must give one key, or equal transitions would get two rows.
    EXPECT_EQ(key_hash(transition(-0.0)), 0x7a5dd09a6f99bu);
    // This differs from the hash for cost 0.0 by exactly 0x3ff0000000000000, the bit pattern of
    // 1.0, so the cost reaches the result through its bits.
    EXPECT_EQ(key_hash(transition(1.0)), 0x3ff7a5dd09a6f99bu);
    EXPECT_EQ(key_hash(transition(-std::numeric_limits<double>::quiet_NaN())), 0x9e3f2a088a126d98u);

    using Edge = ps::ext::ModuleProgramProofEdgeLabel;
    // Both parts of the label are optional. The four cases cover neither, the transition alone,
    // the rule alone and both. An absent part must not hash like one made of zeros, which is why
    // action 0 with cost 0.0 is used as the present transition.
    EXPECT_EQ(key_hash(Edge {}), 0x296bcc16f5u);
    EXPECT_EQ(key_hash(Edge { .state_transition = transition(0.0) }), 0x1ecc4d89164ff99u);
    EXPECT_EQ(key_hash(Edge { .rule = ext_rule() }), 0xa009124161u);
    EXPECT_EQ(key_hash(Edge { .state_transition = transition(0.0), .rule = ext_rule() }), 0x1ecc45faecf4d2du);
}

TEST_F(ProofLabelKeys, SketchProofEdgeLabel)
{
    // Here the rule is a view into the base family's repository, while the module program edges
    // above use the ext one. Index, identity and cost are all 0 again.
    const ps::base::SketchProofEdgeLabel label { .transition = { .action = action(), .cost = 0.0 },
                                                 .rule = ps::base::RuleView(base, zub::Index<ps::Rule<BaseFamilyTag>>(0)) };
    EXPECT_EQ(key_hash(label), 0x7a545f5ba4c17u);
}
}
}
