#pragma once

#include "graphs/certificates/refinement_certificate.hpp"
#include "graphs/certificates/signature.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvo::graphs::weisfeiler_leman
{

/// The K-dimensional Weisfeiler-Leman certificate; tuples are named by their
/// index p0 + p1*n + ... over the positions of their vertices.
template<std::size_t K>
using Certificate = RefinementCertificate<Signature<K>, std::uint64_t>;

}

template<std::size_t K>
struct talvo::graphs::CertificateName<talvo::graphs::weisfeiler_leman::Signature<K>>
{
    static std::string value() { return fmt::format("WeisfeilerLeman{}Certificate", K); }
};
