#pragma once

// What the native tests of the Ext policy records share: a fresh policy
// repository over a fresh constructor repository, and the record-hash folds
// their expected hashes are written with.

#include "kr/ps/repository.hpp"

#include <cstdint>
#include <memory>

namespace ext_policies
{

inline constexpr std::uint64_t g = 0x9e3779b9;

/// One member hash folded into a seed.
inline std::uint64_t combined(std::uint64_t seed, std::uint64_t value) { return seed ^ (value + g + (seed << 6) + (seed >> 2)); }

/// The hash of an index: a record of one member.
inline std::uint64_t index_hash(std::uint32_t value) { return ((value + 0x9e3779f9ULL) ^ 1) + g; }

struct Repositories
{
    std::shared_ptr<talvo::kr::dl::BasicConstructorRepository<talvo::kr::ExtFamilyTag>> constructors =
        std::make_shared<talvo::kr::dl::BasicConstructorRepository<talvo::kr::ExtFamilyTag>>(nullptr, 0);
    std::shared_ptr<talvo::kr::ps::Repository<talvo::kr::ExtFamilyTag>> repository =
        talvo::kr::ps::RepositoryFactory<talvo::kr::ExtFamilyTag>().create(constructors);
};

}
