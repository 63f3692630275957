#pragma once

#include "graphs/certificates/color.hpp"
#include "graphs/certificates/refinement_certificate.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace talvo::graphs::color_refinement
{

/// A vertex's colour with the sorted colours at the far ends of its out-edges.
using VertexSignature = std::pair<Color, std::vector<Color>>;

/// The colour-refinement certificate of a graph whose vertices carry properties
/// of type P; the properties reach it only as their interned indices.
template<typename P>
using Certificate = RefinementCertificate<VertexSignature, std::uint32_t>;

}

template<>
struct talvo::graphs::CertificateName<talvo::graphs::color_refinement::VertexSignature>
{
    static std::string value() { return "ColorRefinementCertificate"; }
};
