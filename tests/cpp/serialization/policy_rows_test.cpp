/*
 * Checks that a policy record whose variant holds no value can still be serialized as long as the
 * column that reads it is not selected. A helper plants such records directly in a repository's
 * table, and a second one serializes each twice: with all columns, which must fail, and with none,
 * which must give an empty row. The last test does the same for a call with an empty argument and
 * looks at the rows left by the failure. Every attempt has its own registry, because a failed one
 * refuses further work.
 */
#include "error_text.hpp"
#include "kr/ps/repository.hpp"
#include "serialization/types/policies.hpp"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace policy_rows_test
{
namespace
{
using namespace talvo::kr;
using zub::serialization::Dictionaries;
using zub::serialization::types::PolicyView;

/// Records holding a variant that get_or_create refuses empty; stored here
/// empty behind its back, as a damaged or hand-made repository would hold them.
template<typename T, typename F>
PolicyView<T, F> empty_variant_record(ps::Repository<F>& repository)
{
    // Default construction leaves the variant without an alternative, which is the state the tests
    // need.
    zub::Data<T> data;
    // The cast opens the table for insertion, so the record is stored without passing through
    // get_or_create.
    auto& table = const_cast<zub::IndexedHashSet<T>&>(repository.template get_table<T>());
    return { repository, table.insert(data).first };
}

template<typename T, typename F>
void expect_empty_variant_fails_only_when_selected(ps::Repository<F>& repository)
{
    const auto view = empty_variant_record<T>(repository);
    Dictionaries selected;
    // No selection means all columns, so the one that visits the variant is written and throws.
    selected.register_table<PolicyView<T, F>>("values", "v", std::nullopt, {});
    EXPECT_EQ(message_of<std::runtime_error>([&] { selected.serialize(view); }), "variant::apply: no value");
    EXPECT_TRUE(selected.failed);

    Dictionaries unselected;
    // An empty list is not the same as no list: it selects nothing. The record still gets an id
    // and a row, but the variant is not visited.
    unselected.register_table<PolicyView<T, F>>("values", "v", std::vector<std::string> {}, {});
    // The reference is the prefix "v" followed by id 0, the first in this fresh registry.
    EXPECT_EQ(boost::json::serialize(unselected.serialize(view)), "\"v0\"");
    EXPECT_EQ(boost::json::serialize(unselected.get_rows<PolicyView<T, F>>()), "[{}]");
}

TEST(PolicyRows, AnEmptyVariantFailsOnlyWhenItsColumnIsSelected)
{
    ps::Repository<BaseFamilyTag> repository(std::make_shared<dl::BasicConstructorRepository<BaseFamilyTag>>(nullptr, 0), 0);
    // One repository serves all the calls; each record type is stored in the table of its own
    // type.
    expect_empty_variant_fails_only_when_selected<ps::Feature<BaseFamilyTag, ps::dl::BooleanFeature>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::Feature<BaseFamilyTag, ps::dl::NumericalFeature>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConditionVariant<BaseFamilyTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConcreteConditionVariant<BaseFamilyTag, DlTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::EffectVariant<BaseFamilyTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConcreteEffectVariant<BaseFamilyTag, DlTag>>(repository);
}

TEST(PolicyRows, AnEmptyExtVariantFailsOnlyWhenItsColumnIsSelected)
{
    ps::Repository<ExtFamilyTag> repository(std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0), 0);
    expect_empty_variant_fails_only_when_selected<ps::Feature<ExtFamilyTag, dl::ConceptTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::Feature<ExtFamilyTag, dl::RoleTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::Feature<ExtFamilyTag, ps::dl::BooleanFeature>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConcreteConditionVariant<ExtFamilyTag, DlTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::EffectVariant<ExtFamilyTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::Rule<ExtFamilyTag>>(repository);
}

/// A call's argument list with an empty element after a feature: the feature
/// row is written, then the column fails and stays unwritten.
TEST(PolicyRows, AnEmptyCallArgumentFailsOnlyWhenTheArgumentsAreSelected)
{
    using Call = ps::ext::Rule<ps::ext::CallTag>;
    using ConceptFeature = ps::Feature<ExtFamilyTag, dl::ConceptTag>;
    ps::Repository<ExtFamilyTag> repository(std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0), 0);
    // The feature is itself an empty record. That does no harm below, as the feature table selects
    // no columns and its row is just {}.
    const auto feature = empty_variant_record<ConceptFeature>(repository);
    zub::Data<Call> data;
    // The order matters: the good argument is written first, so its row exists by the time the
    // empty second one throws.
    data.arguments.emplace_back(feature.index);
    data.arguments.emplace_back();
    auto& table = const_cast<zub::IndexedHashSet<Call>&>(repository.get_table<Call>());
    const PolicyView<Call, ExtFamilyTag> call(repository, table.insert(data).first);

    Dictionaries selected;
    selected.register_table<PolicyView<ConceptFeature, ExtFamilyTag>>("features", "f", std::vector<std::string> {}, {});
    // Selecting the arguments alone leaves them as the only possible source of the error.
    selected.register_table<PolicyView<Call, ExtFamilyTag>>("calls", "c", std::vector<std::string> { "arguments" }, {});
    EXPECT_EQ(message_of<std::runtime_error>([&] { selected.serialize(call); }), "variant::apply: no value");
    EXPECT_TRUE(selected.failed);
    // The tables in registration order: the features, then the calls.
    EXPECT_EQ(boost::json::serialize(selected.tables[0].rows), "[{}]");
    // The call had its id and a placeholder when the column threw. Its row was never stored, so
    // null remains, while the nested feature row above is complete.
    EXPECT_EQ(boost::json::serialize(selected.tables[1].rows), "[null]");

    Dictionaries unselected;
    // No feature table is registered here, so any attempt to write the arguments would fail as an
    // unregistered type. Success shows that the unselected column is not touched.
    unselected.register_table<PolicyView<Call, ExtFamilyTag>>("calls", "c", std::vector<std::string> { "conditions" }, {});
    EXPECT_EQ(boost::json::serialize(unselected.serialize(call)), "\"c0\"");
    EXPECT_EQ(boost::json::serialize(unselected.get_rows<PolicyView<Call, ExtFamilyTag>>()), "[{\"conditions\":[]}]");
}

}
}
