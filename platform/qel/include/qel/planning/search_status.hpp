#pragma once

#include <cstdint>

namespace qel::planning
{
enum class SearchStatus : std::int32_t
{
    COMPLETED = 0,      ///< the whole state space was explored
    OUT_OF_STATES = 1,  ///< the state limit was reached
    OUT_OF_TIME = 2,    ///< the time limit was reached
    FAILED = 3,
};
}
