/*
 * Checks how a repository interns literals, clauses and classifiers: equal contents share one
 * index, lists count with their order and repeats, and clearing restarts the numbering. The
 * helpers build records that are not yet stored; get_or_create turns them into an index and a flag
 * that is true when the record was new. The hash test recomputes the expected values with fold and
 * index_hash, so a change to the combine step, the field order or the field count shows up there.
 * Tests that intern make their own repository, because the expected indices count from 0.
 */
#include "foundation/hash.hpp"
#include "kr/ps/repository.hpp"
#include "kr/uns/classifier.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace classifier_records_test
{
namespace
{
using namespace talvo::kr;

using Repository = ps::Repository<UnsFamilyTag>;
using Concrete = ps::ConcreteFeature<UnsFamilyTag, DlTag, ps::dl::BooleanFeature>;
using Feature = uns::BooleanFeature;
using Literal = uns::ClassifierLiteral;
using Clause = uns::ClassifierClause;
using Classifier = uns::Classifier;

constexpr std::uint64_t G = 0x9e3779b9;

// One step of the hash combine, in unsigned 64-bit arithmetic that wraps on overflow. The seed
// also enters shifted, so the order of the folded values matters. With seed 0 the step reduces to
// hash + G; fold(1, 0) is 1 ^ (G + 64).
std::uint64_t fold(std::uint64_t seed, std::uint64_t hash) { return seed ^ (hash + G + (seed << 6) + (seed >> 2)); }

// Equals fold(1, value) + G written out, since the shifts of seed 1 give 64 and 0. An index is
// thus hashed like a record with one field, with the same closing + G.
std::uint64_t index_hash(std::uint64_t value) { return ((value + G + 64) ^ 1) + G; }

std::shared_ptr<Repository> make_repository()
{
    return std::make_shared<Repository>(std::make_shared<dl::BasicConstructorRepository<UnsFamilyTag>>(nullptr, 0), 0);
}

zub::Data<Literal> literal(std::uint32_t feature, bool polarity)
{
    zub::Data<Literal> data;
    data.feature = zub::Index<Feature>(feature);
    data.polarity = polarity;
    return data;
}

zub::Data<Clause> clause(std::initializer_list<zub::Index<Literal>> literals)
{
    zub::Data<Clause> data;
    data.literals = zub::Vector<zub::Index<Literal>>(literals);
    return data;
}

TEST(UnsPolicyRepository, HasTheFiveTablesInOrder)
{
    using Tables = Repository::TableTypes;
    static_assert(Tables::size == 5);
    static_assert(zub::type_list_position_v<Concrete, Tables> == 0);
    static_assert(zub::type_list_position_v<Feature, Tables> == 1);
    static_assert(zub::type_list_position_v<Literal, Tables> == 2);
    static_assert(zub::type_list_position_v<Clause, Tables> == 3);
    static_assert(zub::type_list_position_v<Classifier, Tables> == 4);
    static_assert(!zub::IndexedHashSet<Literal>::stores_in_place && !zub::IndexedHashSet<Clause>::stores_in_place
                  && !zub::IndexedHashSet<Classifier>::stores_in_place);
}

TEST(UnsPolicyRepository, ClearEmptiesEveryTable)
{
    auto repository = make_repository();
    zub::Data<Concrete> concrete;
    concrete.symbol = "p";
    repository->get_or_create(concrete);
    zub::Data<Feature> feature;
    feature.variant = zub::Index<Concrete>(0);
    repository->get_or_create(feature);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        auto data = literal(i, true);
        repository->get_or_create(data);
    }
    auto first = clause({ zub::Index<Literal>(0) });
    repository->get_or_create(first);
    zub::Data<Classifier> classifier;
    classifier.symbol = "c";
    repository->get_or_create(classifier);

    repository->clear();
    EXPECT_EQ(repository->get_table<Concrete>().size(), 0u);
    EXPECT_EQ(repository->get_table<Feature>().size(), 0u);
    EXPECT_EQ(repository->get_table<Literal>().size(), 0u);
    EXPECT_EQ(repository->get_table<Clause>().size(), 0u);
    EXPECT_EQ(repository->get_table<Classifier>().size(), 0u);
    EXPECT_EQ(repository->get_index(), 0u);
    // This literal had index 1 before the clear. Getting index 0 and true now shows that the
    // lookup has forgotten it and that numbering starts afresh.
    auto again = literal(1, true);
    EXPECT_EQ(repository->get_or_create(again), std::make_pair(zub::Index<Literal>(0), true));
}

TEST(ClassifierRecords, EqualRecordsInternOnceAndListsKeepTheirOrder)
{
    auto repository = make_repository();
    // Feature 3 is not stored in this repository: interning a literal compares the index and does
    // not need the feature behind it.
    auto positive = literal(3, true);
    auto negative = literal(3, false);
    auto positive_again = literal(3, true);
    EXPECT_EQ(repository->get_or_create(positive), std::make_pair(zub::Index<Literal>(0), true));
    EXPECT_EQ(repository->get_or_create(negative), std::make_pair(zub::Index<Literal>(1), true));
    EXPECT_EQ(repository->get_or_create(positive_again), std::make_pair(zub::Index<Literal>(0), false));

    zub::Data<Literal> empty;
    // A default literal has polarity true (the hash test folds 1 for it), so false here proves
    // that the flag is stored.
    empty.polarity = false;
    const auto stored = repository->get_or_create(empty);
    EXPECT_EQ(stored, std::make_pair(zub::Index<Literal>(2), true));
    EXPECT_FALSE((*repository)[stored.first].feature.has_value());
    EXPECT_FALSE((*repository)[stored.first].polarity);

    auto forward = clause({ zub::Index<Literal>(0), zub::Index<Literal>(1) });
    auto backward = clause({ zub::Index<Literal>(1), zub::Index<Literal>(0) });
    auto forward_again = clause({ zub::Index<Literal>(0), zub::Index<Literal>(1) });
    // A clause is a list, not a set: [0, 0] stays two entries long and is a record of its own.
    auto repeated = clause({ zub::Index<Literal>(0), zub::Index<Literal>(0) });
    EXPECT_EQ(repository->get_or_create(forward).first.value, 0u);
    EXPECT_EQ(repository->get_or_create(backward).first.value, 1u);
    EXPECT_EQ(repository->get_or_create(forward_again), std::make_pair(zub::Index<Clause>(0), false));
    EXPECT_EQ(repository->get_or_create(repeated).first.value, 2u);
    EXPECT_EQ((*repository)[zub::Index<Clause>(1)].literals[0].value, 1u);
    EXPECT_EQ((*repository)[zub::Index<Clause>(2)].literals.size(), 2u);

    zub::Data<Classifier> classifier;
    classifier.symbol = "cls";
    // Neither sorted nor free of repeats, so any normalising of the list would show in the size or
    // the entries checked below.
    classifier.features = zub::Vector<zub::Index<Feature>>({ zub::Index<Feature>(4), zub::Index<Feature>(2), zub::Index<Feature>(4) });
    classifier.clauses = zub::Vector<zub::Index<Clause>>({ zub::Index<Clause>(1), zub::Index<Clause>(0) });
    auto classifier_again = classifier;
    EXPECT_EQ(repository->get_or_create(classifier).first.value, 0u);
    EXPECT_EQ(repository->get_or_create(classifier_again), std::make_pair(zub::Index<Classifier>(0), false));
    const auto& record = (*repository)[zub::Index<Classifier>(0)];
    EXPECT_EQ(record.symbol.view(), "cls");
    ASSERT_EQ(record.features.size(), 3u);
    EXPECT_EQ(record.features[0].value, 4u);
    EXPECT_EQ(record.features[1].value, 2u);
    EXPECT_EQ(record.clauses[0].value, 1u);
    auto renamed = classifier;
    renamed.symbol = "other";
    EXPECT_EQ(repository->get_or_create(renamed).first.value, 1u);
}

TEST(ClassifierRecords, HashFoldsTheFieldsAfterTheIndexFromTheFieldCount)
{
    // The expected hash of a list starts from its length, so an empty list hashes to 0. {1, 0}
    // gives fold(fold(2, index_hash(1)), index_hash(0)).
    const auto list_hash = [](std::initializer_list<std::uint64_t> values)
    {
        std::uint64_t seed = values.size();
        for (const auto value : values)
            seed = fold(seed, index_hash(value));
        return seed;
    };
    // The seed 2 is the number of fields. A feature that is present contributes fold(0, its index
    // hash), an absent one 255; the polarity follows as 0 or 1.
    EXPECT_EQ(zub::Hash<zub::Data<Literal>> {}(literal(5, false)), fold(fold(2, fold(0, index_hash(5))), 0) + G);
    EXPECT_EQ(zub::Hash<zub::Data<Literal>> {}(zub::Data<Literal> {}), fold(fold(2, 255), 1) + G);
    const auto two = clause({ zub::Index<Literal>(1), zub::Index<Literal>(0) });
    EXPECT_EQ(zub::Hash<zub::Data<Clause>> {}(two), fold(1, list_hash({ 1, 0 })) + G);
    EXPECT_EQ(zub::Hash<zub::Data<Clause>> {}(clause({})), fold(1, 0) + G);
    zub::Data<Classifier> classifier;
    classifier.symbol = "c";
    classifier.features = zub::Vector<zub::Index<Feature>>({ zub::Index<Feature>(2) });
    EXPECT_EQ(zub::Hash<zub::Data<Classifier>> {}(classifier), fold(fold(fold(3, zub::hash_text("c")), list_hash({ 2 })), 0) + G);
}

}
}
