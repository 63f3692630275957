#pragma once

// The Base family's sketches: lists of boolean and numerical features, kept
// in their given order with repeats (the order in which they print), and the
// set of the sketch's rules.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/ps/features.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/rule.hpp"

#include <cstdint>
#include <tuple>

namespace zub
{

/// Identity: the three lists, compared element-wise unsigned, a proper prefix
/// first.
template<>
struct Data<talvo::kr::ps::base::Sketch> : comparison::Mixin<Data<talvo::kr::ps::base::Sketch>>
{
    using F = talvo::kr::BaseFamilyTag;

    Index<talvo::kr::ps::base::Sketch> index;
    Vector<Index<talvo::kr::ps::Feature<F, talvo::kr::ps::dl::BooleanFeature>>> boolean_features;
    Vector<Index<talvo::kr::ps::Feature<F, talvo::kr::ps::dl::NumericalFeature>>> numerical_features;
    Vector<Index<talvo::kr::ps::Rule<F>>> rules;

    auto identifying_members() const noexcept { return std::tie(boolean_features, numerical_features, rules); }
    auto identifying_members() noexcept { return std::tie(boolean_features, numerical_features, rules); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 3;
        hash_combine(seed, talvo::kr::ps::hash_index_list(boolean_features));
        hash_combine(seed, talvo::kr::ps::hash_index_list(numerical_features));
        hash_combine(seed, talvo::kr::ps::hash_index_list(rules));
        return seed;
    }

    /// Puts the rules in canonical form; the feature lists stay as given.
    void canonicalize() { talvo::kr::ps::canonicalize_index_list(rules); }
};

}
