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

namespace
{
using namespace talvo::kr;
using zub::serialization::Dictionaries;
using zub::serialization::types::PolicyView;

using Repository = ps::Repository<BaseFamilyTag>;

/// Records holding a variant that get_or_create refuses empty; stored here
/// empty behind its back, as a damaged or hand-made repository would hold them.
template<typename T>
PolicyView<T, BaseFamilyTag> empty_variant_record(Repository& repository)
{
    zub::Data<T> data;
    auto& table = const_cast<zub::IndexedHashSet<T>&>(repository.get_table<T>());
    return { repository, table.insert(data).first };
}

template<typename T>
void expect_empty_variant_fails_only_when_selected(Repository& repository)
{
    const auto view = empty_variant_record<T>(repository);
    Dictionaries selected;
    selected.register_table<PolicyView<T, BaseFamilyTag>>("values", "v", std::nullopt, {});
    EXPECT_EQ(message_of<std::runtime_error>([&] { selected.serialize(view); }), "variant::apply: no value");
    EXPECT_TRUE(selected.failed);

    Dictionaries unselected;
    unselected.register_table<PolicyView<T, BaseFamilyTag>>("values", "v", std::vector<std::string> {}, {});
    EXPECT_EQ(boost::json::serialize(unselected.serialize(view)), "\"v0\"");
    EXPECT_EQ(boost::json::serialize(unselected.get_rows<PolicyView<T, BaseFamilyTag>>()), "[{}]");
}

TEST(PolicyRows, AnEmptyVariantFailsOnlyWhenItsColumnIsSelected)
{
    Repository repository(std::make_shared<dl::BasicConstructorRepository<BaseFamilyTag>>(nullptr, 0), 0);
    expect_empty_variant_fails_only_when_selected<ps::Feature<BaseFamilyTag, ps::dl::BooleanFeature>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::Feature<BaseFamilyTag, ps::dl::NumericalFeature>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConditionVariant<BaseFamilyTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConcreteConditionVariant<BaseFamilyTag, DlTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::EffectVariant<BaseFamilyTag>>(repository);
    expect_empty_variant_fails_only_when_selected<ps::ConcreteEffectVariant<BaseFamilyTag, DlTag>>(repository);
}

}
