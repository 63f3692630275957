/*
 * Checks the values of two kinds of graph certificate, colour refinement and two-dimensional
 * Weisfeiler-Leman: their text, their order and their hashes. A certificate is built from round
 * summaries, given first, and colours, given second. Ordering and hashing take them the other way
 * round, colours before rounds, and the hash test rebuilds the expected values from single
 * combining steps.
 */
#include "graphs/certificates/color_refinement_certificate.hpp"
#include "graphs/certificates/weisfeiler_leman_certificate.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace certificate_values_test
{
namespace
{
using talvo::graphs::Color;
using CrCertificate = talvo::graphs::color_refinement::Certificate<void>;
using Wl2Certificate = talvo::graphs::weisfeiler_leman::Certificate<2>;
using Wl2Signature = talvo::graphs::weisfeiler_leman::Signature<2>;

Wl2Signature signature(Color color, std::vector<std::array<Color, 2>> neighbor_colors)
{
    Wl2Signature result;
    result.color = color;
    result.neighbor_colors = std::move(neighbor_colors);
    return result;
}

// hash_combine changes its first argument in place; returning the seed lets the expected hashes
// below be written as nested calls.
std::uint64_t combine(std::uint64_t seed, std::uint64_t hash)
{
    zub::hash_combine(seed, hash);
    return seed;
}

TEST(CertificateValues, TextFormsOfFilledCertificates)
{
    const Wl2Certificate wl({ { { signature(0, { { 0, 0 } }), 1 } } }, { { 0, 0 } });
    EXPECT_EQ(fmt::format("{}", wl), "WeisfeilerLeman2Certificate(round_summaries=[[((0, [[0, 0]]), 1)]], colors=[(0, 0)])");

    const CrCertificate cr({ { { { 0, {} }, 2 } } }, { { 0, 0 }, { 0, 1 } });
    EXPECT_EQ(fmt::format("{}", cr), "ColorRefinementCertificate(round_summaries=[[((0, []), 2)]], colors=[(0, 0), (0, 1)])");

    // One round without entries prints as [[]], which keeps it apart from an empty list of rounds.
    const CrCertificate one_empty_round({ {} }, {});
    EXPECT_EQ(fmt::format("{}", one_empty_round), "ColorRefinementCertificate(round_summaries=[[]], colors=[])");

    const CrCertificate with_neighbours({ { { { 0, { 1, 1 } }, 2 } } }, {});
    EXPECT_EQ(fmt::format("{}", with_neighbours), "ColorRefinementCertificate(round_summaries=[[((0, [1, 1]), 2)]], colors=[])");
}

TEST(CertificateValues, CertificatesOrderByColorsBeforeRoundSummaries)
{
    const Wl2Certificate::RoundSummary small_round { { signature(0, {}), 1 } };
    const Wl2Certificate::RoundSummary large_round { { signature(9, {}), 1 } };
    const Wl2Certificate small_colors_large_rounds({ large_round }, { { 0, 0 } });
    const Wl2Certificate large_colors_small_rounds({ small_round }, { { 0, 1 } });
    // The colours (0, 0) and (0, 1) decide, although the round summaries, 9 against 0, point the
    // other way.
    EXPECT_LT(small_colors_large_rounds, large_colors_small_rounds);
    EXPECT_EQ(three_way(large_colors_small_rounds, small_colors_large_rounds), 1);

    const Wl2Certificate one_round({ small_round }, { { 0, 0 } });
    const Wl2Certificate two_rounds({ small_round, small_round }, { { 0, 0 } });
    // With equal colours the rounds decide: one round comes before two that begin with the same
    // round.
    EXPECT_LT(one_round, two_rounds);
    EXPECT_LT(one_round, small_colors_large_rounds);
    EXPECT_EQ(three_way(one_round, Wl2Certificate({ small_round }, { { 0, 0 } })), 0);
}

TEST(CertificateValues, HashesFoldEntriesPairsAndSignatures)
{
    // A colour-refinement entry holds a plain pair; a Weisfeiler-Leman entry a
    // signature with its class hash.
    const CrCertificate cr({ { { { 3, { 4 } }, 2 } } }, { { 5, 6 } });
    // A list's hash starts from its length, so { 4 } gives combine(1, 4). The pair that holds it
    // starts from 0 and folds in the colour 3 first.
    const std::uint64_t vertex_signature = combine(combine(0, 3), combine(1, 4));
    const std::uint64_t cr_entry = combine(combine(0, vertex_signature), 2);
    const std::uint64_t cr_rounds = combine(1, combine(1, cr_entry));
    const std::uint64_t cr_colors = combine(1, combine(combine(0, 5), 6));
    EXPECT_EQ(zub::Hash<CrCertificate> {}(cr), combine(0, combine(combine(2, cr_colors), cr_rounds)));

    const auto wl_signature = signature(3, { { 4, 5 } });
    // A signature starts from its number of members, 2, and the result is folded once more into 0.
    // The inner array { 4, 5 } starts from its length, also 2.
    const std::uint64_t signature_hash = combine(0, combine(combine(2, 3), combine(1, combine(combine(2, 4), 5))));
    EXPECT_EQ(zub::Hash<Wl2Signature> {}(wl_signature), signature_hash);
    const Wl2Certificate wl({ { { wl_signature, 2 } } }, {});
    const std::uint64_t wl_rounds = combine(1, combine(1, combine(combine(0, signature_hash), 2)));
    // The empty colour list hashes to its length, 0.
    EXPECT_EQ(zub::Hash<Wl2Certificate> {}(wl), combine(0, combine(combine(2, 0), wl_rounds)));
}

}
}
