#pragma once

#include <cstdint>

// Process-wide numbering of the repositories this library makes. Views
// compare and hash by their repository's identity, so two live repositories
// of one kind must never share one.
namespace talvo::kr::identities
{

/// Constructor, grammar and normal-form repositories: from 0.
std::uint64_t next_constructor_repository();

/// Policy and denotation repositories: from 2^63, so they never equal the
/// numbers that the Python factories hand out from 0.
std::uint64_t next_library_repository();

/// Execution repositories: from 0.
std::uint32_t next_execution_repository();

}
