#pragma once

#include "kr/uns/parse.hpp"

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

namespace talvo::kr::ps
{

/// The options of a policy search over tasks of tag `T`; `Search` names the
/// search they are for, so that each search has options of its own type. The
/// kr library gives them their meaning. The classifier view names a record of
/// a repository that the caller keeps alive for the search. A plain value.
template<typename T, typename Search>
struct SearchOptions
{
    bool universal = false;
    std::optional<uns::dl::ClassifierView> classifier;
    std::uint32_t max_num_states = std::numeric_limits<std::uint32_t>::max();
    std::optional<std::chrono::nanoseconds> max_time;
    std::uint64_t random_seed = 0;
    bool shuffle_choice_points = false;
};

}
