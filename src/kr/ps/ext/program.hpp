#pragma once

// A module program: the module where execution starts and the modules that
// make up the program.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"

#include <cstdint>
#include <tuple>

namespace zub
{

/// Identity: the entry module, then the modules in their order, repeats
/// kept; indices compare unsigned, a proper prefix first.
template<>
struct Data<talvo::kr::ps::ext::ModuleProgram> : comparison::Mixin<Data<talvo::kr::ps::ext::ModuleProgram>>
{
    Index<talvo::kr::ps::ext::ModuleProgram> index;
    Index<talvo::kr::ps::ext::Module> entry_module;
    Vector<Index<talvo::kr::ps::ext::Module>> modules;

    auto identifying_members() const noexcept { return std::tie(entry_module, modules); }
    auto identifying_members() noexcept { return std::tie(entry_module, modules); }

    /// The fold from the member count: the entry as a record of one member,
    /// the modules by the index-list hash.
    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 2;
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::Module>> {}(entry_module));
        hash_combine(seed, talvo::kr::ps::hash_index_list(modules));
        return seed;
    }
};

}
