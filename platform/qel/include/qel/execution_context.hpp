#pragma once

#include <cstdint>

namespace zub
{
/// Execution resources handed to the search components. The planning library
/// runs on the calling thread, so one thread is all it uses.
struct ExecutionContext
{
    std::uint32_t num_threads = 1;
};
}
