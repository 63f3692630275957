#pragma once

// Classifiers: a symbol, the boolean features the classifier declares, and a
// disjunction of clauses, each a conjunction of literals, each literal one
// boolean feature with a polarity. All of them live in the Uns policy
// repository. The lists keep the order and the repeats they were interned
// with: every reader walks them in stored order, and nothing sorts them.
// Identity is every field after the index, lists element by element; equal
// records intern once.

#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/families.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"

#include <cstdint>
#include <tuple>

namespace talvo::kr::uns
{

/// The feature kind that classifiers are built over.
using BooleanFeature = ps::Feature<UnsFamilyTag, ps::dl::BooleanFeature>;

}

namespace zub
{

/// A literal: the feature it tests (a one-alternative variant, empty only in
/// records made by hand) and whether the feature must hold (true) or not.
template<>
struct Data<talvo::kr::uns::ClassifierLiteral>
{
    Index<talvo::kr::uns::ClassifierLiteral> index;
    Variant<Index<talvo::kr::uns::BooleanFeature>> feature;
    bool polarity = true;

    auto identifying_members() const noexcept { return std::tie(feature, polarity); }
    auto identifying_members() noexcept { return std::tie(feature, polarity); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 2;
        hash_combine(seed, talvo::kr::ps::hash_variant(feature));
        hash_combine(seed, Hash<bool> {}(polarity));
        return seed;
    }
};

/// A clause: the conjunction of its literals; an empty clause holds.
template<>
struct Data<talvo::kr::uns::ClassifierClause>
{
    Index<talvo::kr::uns::ClassifierClause> index;
    Vector<Index<talvo::kr::uns::ClassifierLiteral>> literals;

    auto identifying_members() const noexcept { return std::tie(literals); }
    auto identifying_members() noexcept { return std::tie(literals); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 1;
        hash_combine(seed, talvo::kr::ps::hash_index_list(literals));
        return seed;
    }
};

/// A classifier: its symbol, the features it declares (what it prints and
/// measures) and its clauses (what it classifies by). The features its
/// literals use need not be among the declared ones.
template<>
struct Data<talvo::kr::uns::Classifier>
{
    Index<talvo::kr::uns::Classifier> index;
    String symbol;
    Vector<Index<talvo::kr::uns::BooleanFeature>> features;
    Vector<Index<talvo::kr::uns::ClassifierClause>> clauses;

    auto identifying_members() const noexcept { return std::tie(symbol, features, clauses); }
    auto identifying_members() noexcept { return std::tie(symbol, features, clauses); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 3;
        hash_combine(seed, hash_text(symbol.view()));
        hash_combine(seed, talvo::kr::ps::hash_index_list(features));
        hash_combine(seed, talvo::kr::ps::hash_index_list(clauses));
        return seed;
    }
};

}
