#pragma once

// The record shapes that the policy types of every family share, and the
// hashing of policy records: a variant member folds its held index into a
// seed equal to its alternative number (255 when empty), and records whose
// members hash otherwise than the foundation's scheme give their own fold.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/type_list.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace talvo::kr::ps
{

/// The hash of a variant member of a policy record: 255 when empty, else the
/// fold of the held index's hash into a seed equal to the alternative number,
/// without a final addition.
template<typename... Ts>
std::uint64_t hash_variant(const zub::Variant<Ts...>& variant) noexcept
{
    if (!variant.has_value())
    {
        return 0xFF;
    }
    std::uint64_t seed = variant.index();
    variant.apply([&seed](const auto& alternative) { zub::hash_combine(seed, zub::Hash<std::remove_cvref_t<decltype(alternative)>> {}(alternative)); });
    return seed;
}

/// Three-way order of two symbols, byte by byte with every byte a signed
/// 8-bit value, a proper prefix first: -1, 0 or 1.
inline int compare_symbols(std::string_view lhs, std::string_view rhs) noexcept
{
    const std::size_t common = lhs.size() < rhs.size() ? lhs.size() : rhs.size();
    for (std::size_t i = 0; i < common; ++i)
    {
        const auto a = static_cast<signed char>(lhs[i]);
        const auto b = static_cast<signed char>(rhs[i]);
        if (a != b)
        {
            return a < b ? -1 : 1;
        }
    }
    if (lhs.size() == rhs.size())
    {
        return 0;
    }
    return lhs.size() < rhs.size() ? -1 : 1;
}

/// Records that fold their identifying members themselves: `record_hash()`
/// is the fold from the member count, before the final addition.
template<typename T>
concept FoldsOwnHash = zub::HasIdentifyingMembers<T> && requires(const T& record) {
    { record.record_hash() } -> std::same_as<std::uint64_t>;
};

/// A record holding one variant over the indices of `Alternatives` (a
/// `zub::TypeList`): feature handles, condition and effect variants. Its
/// identity is the variant; an empty variant orders first, then by
/// alternative number, then by index.
template<typename Self, typename Alternatives>
struct VariantRecord;

template<typename Self, typename... Alternatives>
struct VariantRecord<Self, zub::TypeList<Alternatives...>> : zub::comparison::Mixin<zub::Data<Self>>
{
    using Variant = zub::Variant<zub::Index<Alternatives>...>;

    zub::Index<Self> index;
    Variant variant;

    auto identifying_members() const noexcept { return std::tie(variant); }
    auto identifying_members() noexcept { return std::tie(variant); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 1;
        zub::hash_combine(seed, hash_variant(variant));
        return seed;
    }
};

/// A record naming one feature handle of type `FeatureType` (conditions and
/// effects): two 32-bit words, stored by value. Its identity is the feature.
template<typename Self, typename FeatureType>
struct FeatureReferenceRecord : zub::comparison::Mixin<zub::Data<Self>>
{
    zub::Index<Self> index;
    zub::Index<FeatureType> feature;

    auto identifying_members() const noexcept { return std::tie(feature); }
    auto identifying_members() noexcept { return std::tie(feature); }
};

/// A record naming the constructor `Constructor` under a symbol (concrete
/// features). Its identity is the constructor, then the symbol; symbols
/// order by signed bytes.
template<typename Self, typename Constructor>
struct NamedConstructorRecord
{
    zub::Index<Self> index;
    zub::Index<Constructor> feature;
    zub::String symbol;

    auto identifying_members() const noexcept { return std::tie(feature, symbol); }
    auto identifying_members() noexcept { return std::tie(feature, symbol); }

    /// -1, 0 or 1.
    friend int three_way(const zub::Data<Self>& lhs, const zub::Data<Self>& rhs) noexcept
    {
        if (lhs.feature.value != rhs.feature.value)
        {
            return lhs.feature.value < rhs.feature.value ? -1 : 1;
        }
        return compare_symbols(lhs.symbol.view(), rhs.symbol.view());
    }
    friend bool operator==(const zub::Data<Self>& lhs, const zub::Data<Self>& rhs) noexcept { return three_way(lhs, rhs) == 0; }
    friend bool operator<(const zub::Data<Self>& lhs, const zub::Data<Self>& rhs) noexcept { return three_way(lhs, rhs) < 0; }
    friend bool operator<=(const zub::Data<Self>& lhs, const zub::Data<Self>& rhs) noexcept { return three_way(lhs, rhs) <= 0; }
    friend bool operator>(const zub::Data<Self>& lhs, const zub::Data<Self>& rhs) noexcept { return three_way(lhs, rhs) > 0; }
    friend bool operator>=(const zub::Data<Self>& lhs, const zub::Data<Self>& rhs) noexcept { return three_way(lhs, rhs) >= 0; }
};

}

namespace zub
{

/// The hash of a policy record that folds its own members.
template<talvo::kr::ps::FoldsOwnHash T>
struct Hash<T>
{
    std::uint64_t operator()(const T& record) const noexcept
    {
        std::uint64_t seed = 0;
        hash_combine(seed, record.record_hash());
        return seed;
    }
};

}
