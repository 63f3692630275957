#pragma once

#include <stdexcept>

// The failures of the datasets layer with a fixed message, one thrower per
// message; the datasets library reports through them too.
namespace talvo::datasets
{

[[noreturn]] inline void throw_task_search_context_incomplete() { throw std::invalid_argument("Task search context is incomplete."); }

[[noreturn]] inline void throw_state_graph_result_index_out_of_range() { throw std::out_of_range("State graph result index is out of range."); }

[[noreturn]] inline void throw_state_of_another_task() { throw std::invalid_argument("The state graph holds a state of another task."); }

[[noreturn]] inline void throw_invalid_action_cost()
{
    throw std::invalid_argument("The state graph has an action cost that is negative or not a number.");
}

[[noreturn]] inline void throw_concurrent_set_index_too_large() { throw std::length_error("ConcurrentIndexedHashSet: index is too large."); }

[[noreturn]] inline void throw_concurrent_vector_segment_too_large() { throw std::length_error("ConcurrentSegmentedVector: segment is too large."); }

}
