#pragma once

// A thread of the thread library with a stack of a chosen size, for work that
// needs more stack than the calling thread may have left.

#include <pthread.h>

#include <cstddef>

namespace zub
{

/// Starts `run(argument)` on a new thread whose stack has `stack_bytes`, and
/// sets `thread` to it for the caller to join: 0, or the error number, with
/// no thread started.
inline int start_thread_with_stack(std::size_t stack_bytes, void* (*run)(void*), void* argument, pthread_t& thread) noexcept
{
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0)
        return error;
    error = pthread_attr_setstacksize(&attributes, stack_bytes);
    if (error == 0)
        error = pthread_create(&thread, &attributes, run, argument);
    pthread_attr_destroy(&attributes);
    return error;
}

}
