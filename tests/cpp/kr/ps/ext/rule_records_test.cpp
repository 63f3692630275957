/*
 * Checks hashing, ordering, storage and printing of the extended rule records. Expected hashes are
 * rebuilt field by field from a seed that equals the number of fields. Argument variants may be
 * empty while a record is hashed or compared, but the repository refuses to store such a record.
 * Printed bodies look their parts up by index, so a dangling index fails during printing, after
 * the rule itself was stored.
 */
#include "error_text.hpp"
#include "ext_policies.hpp"
#include "kr/ps/ext/text_form.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/text_form.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace rule_records_test
{
namespace
{
using namespace talvo::kr;
using ps::ext::CallTag;
using ps::ext::DoTag;
using ps::ext::Rule;
using ps::ext::SketchTag;
using ConceptFeature = zub::Index<ps::Feature<ExtFamilyTag, dl::ConceptTag>>;
using RoleFeature = zub::Index<ps::Feature<ExtFamilyTag, dl::RoleTag>>;

using ext_policies::combined;
using ext_policies::g;
using ext_policies::index_hash;
using ExtRules = ext_policies::Repositories;

TEST(ExtRuleRecords, ACallWithAnEmptyArgumentHashesButIsNotStored)
{
    ExtRules rules;
    zub::Data<Rule<CallTag>> call;
    call.arguments.push_back(ConceptFeature(3));
    call.arguments.emplace_back();
    const std::uint64_t hash = zub::Hash<zub::Data<Rule<CallTag>>> {}(call);
    std::uint64_t arguments = 2;
    // A filled argument folds its index from the number of its alternative, here 0 for a concept.
    // An empty one enters as 0xFF.
    arguments = combined(arguments, combined(0, index_hash(3)));
    arguments = combined(arguments, 0xFF);
    std::uint64_t seed = 5;
    // Five fields, seed 5: the unset indices enter as 0xFFFFFFFF, the empty condition list as 0
    // and the arguments last.
    for (const std::uint64_t field : { index_hash(0xFFFFFFFF), index_hash(0xFFFFFFFF), std::uint64_t { 0 }, index_hash(0xFFFFFFFF), arguments })
        seed = combined(seed, field);
    EXPECT_EQ(hash, seed + g);

    EXPECT_EQ(message_of<std::runtime_error>([&] { rules.repository->get_or_create(call); }), "variant::apply: no value");
    // The refused call leaves no trace: the index in the record is unchanged and the table stays
    // empty. That is why the corrected call below is new and gets index 0.
    EXPECT_EQ(call.index.value, 0U);
    EXPECT_EQ(rules.repository->get_table<Rule<CallTag>>().size(), 0U);
    call.arguments = { ConceptFeature(3) };
    EXPECT_EQ(rules.repository->get_or_create(call), std::make_pair(zub::Index<Rule<CallTag>>(0), true));
}

TEST(ExtRuleRecords, ADoRuleHashesItsFieldsFromSeedSix)
{
    zub::Data<Rule<DoTag>> rule;
    rule.source = zub::Index<ps::ext::MemoryState>(1);
    rule.conditions = { zub::Index<ps::ConditionVariant<ExtFamilyTag>>(4), zub::Index<ps::ConditionVariant<ExtFamilyTag>>(2) };
    rule.action_name = "move";
    rule.arguments = { ConceptFeature(2), ConceptFeature(2) };
    // Plain index lists fold from their count, here 2, without an alternative number for each
    // entry.
    const auto list = [](std::uint32_t a, std::uint32_t b) { return combined(combined(2, index_hash(a)), index_hash(b)); };
    std::uint64_t seed = 6;
    // Neither list is normalized by the hash: the conditions count as 4 then 2, and the repeated
    // argument counts twice.
    for (const std::uint64_t field : { index_hash(1), index_hash(0xFFFFFFFF), list(4, 2), std::uint64_t { 0 }, zub::hash_text("move"), list(2, 2) })
        seed = combined(seed, field);
    EXPECT_EQ(zub::Hash<zub::Data<Rule<DoTag>>> {}(rule), seed + g);
}

TEST(ExtRuleRecords, CallArgumentsOrderEmptyFirstThenByAlternativeAndIndex)
{
    zub::Data<Rule<CallTag>> empty, concept_7, role_0;
    empty.arguments.emplace_back();
    concept_7.arguments = { ConceptFeature(7) };
    role_0.arguments = { RoleFeature(0) };
    EXPECT_LT(empty, concept_7);
    // The alternative decides before the index, so the role with index 0 comes after the concept
    // with index 7.
    EXPECT_LT(concept_7, role_0);
    // One empty argument isn't the same as having no arguments.
    EXPECT_NE(empty, zub::Data<Rule<CallTag>> {});
}

TEST(ExtRuleBodies, WriteAtTheStreamsLevelAndRestoreItAfterAFailure)
{
    ExtRules rules;
    zub::Data<Rule<SketchTag>> empty_sketch;
    const auto sketch = rules.repository->get_or_create(empty_sketch).first;
    std::ostringstream out;
    out.iword(ps::indentation_slot()) = 2;
    ps::ext::print_rule_body(out, *rules.repository, sketch);
    const std::string eight(8, ' '), twelve(12, ' ');
    // A sketch with no conditions or effects still prints both members, each closed on its own
    // line.
    EXPECT_EQ(out.str(), eight + "(:sketch\n" + twelve + "(:conditions)\n" + twelve + "(:effects)\n" + eight + ")");
    EXPECT_EQ(out.iword(ps::indentation_slot()), 2);

    zub::Data<Rule<ps::ext::LoadTag<dl::ConceptTag>>> load;
    // No feature has been stored, so index 5 can't resolve, yet the load rule itself is accepted.
    load.feature = ConceptFeature(5);
    const auto dangling = rules.repository->get_or_create(load).first;
    std::ostringstream failed;
    failed.iword(ps::indentation_slot()) = 2;
    EXPECT_EQ(message_of<std::out_of_range>([&] { ps::ext::print_rule_body(failed, *rules.repository, dangling); }), "Symbol index not found in local repository.");
    // The conditions line is complete, and nothing of the line for the feature has been written
    // when the look-up throws.
    EXPECT_EQ(failed.str(), eight + "(:load\n" + twelve + "(:conditions)\n");
    EXPECT_EQ(failed.iword(ps::indentation_slot()), 2);
}

}
}
