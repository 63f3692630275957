#pragma once

#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"
#include "graphs/certificates/color.hpp"
#include "graphs/certificates/value_hash.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// The result of a colour-refinement run over vertices or vertex tuples whose
/// signatures are of type S and which are named by indices of type I: per
/// round, each distinct signature with the number of elements that carry it,
/// and the final (colour, index) of every element.
template<typename S, typename I>
class RefinementCertificate : public zub::comparison::Mixin<RefinementCertificate<S, I>>
{
public:
    using Signature = S;
    using RoundSummary = std::vector<std::pair<S, std::uint64_t>>;
    using ColoredElement = std::pair<Color, I>;

    RefinementCertificate() = default;
    RefinementCertificate(std::vector<RoundSummary> round_summaries, std::vector<ColoredElement> colors) :
        m_round_summaries(std::move(round_summaries)),
        m_colors(std::move(colors))
    {
    }

    const std::vector<RoundSummary>& get_round_summaries() const { return m_round_summaries; }
    const std::vector<ColoredElement>& get_colors() const { return m_colors; }

    /// The final colouring decides first; the rounds only break its ties.
    auto identifying_members() const { return std::tie(m_colors, m_round_summaries); }

private:
    std::vector<RoundSummary> m_round_summaries;
    std::vector<ColoredElement> m_colors;
};

/// The class name in a certificate's text form, given by each signature kind.
template<typename S>
struct CertificateName;

}

template<typename S, typename I>
struct zub::Hash<talvo::graphs::RefinementCertificate<S, I>> : talvo::graphs::ValueHash<talvo::graphs::RefinementCertificate<S, I>>
{
};

template<typename S, typename I>
struct fmt::formatter<talvo::graphs::RefinementCertificate<S, I>> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::graphs::RefinementCertificate<S, I>& certificate, fmt::format_context& context) const
    {
        return fmt::format_to(context.out(),
                              "{}(round_summaries={}, colors={})",
                              talvo::graphs::CertificateName<S>::value(),
                              certificate.get_round_summaries(),
                              certificate.get_colors());
    }
};
