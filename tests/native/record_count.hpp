#pragma once

// The number of records a repository holds over all its tables, for the
// tests that check that a refused call stored nothing.

#include "foundation/type_list.hpp"

#include <cstddef>

namespace record_count
{

/// The records of every table of `repository` (a constructor or a policy
/// repository), its own ones: `Tables` lists its table types.
template<typename Tables, typename Repository>
std::size_t record_count(const Repository& repository)
{
    std::size_t count = 0;
    zub::for_each_type(Tables {}, [&]<typename T>() { count += repository.template get_table<T>().size(); });
    return count;
}

}
