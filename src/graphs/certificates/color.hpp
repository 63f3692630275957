#pragma once

#include <cstdint>

namespace talvo::graphs
{

/// A colour of a vertex or vertex tuple in the certificate computations.
using Color = std::uint32_t;

}
