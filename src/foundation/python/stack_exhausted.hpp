#pragma once

// How a native recursion that ran short of its thread's stack reaches Python.

namespace zub::python
{

/// Registers the translation of `zub::StackExhausted` into Python's
/// `RecursionError` with its message, once per process: a call that walks
/// records nested too deeply for the stack of the thread it runs on raises
/// it, as Python's own recursion does.
void register_stack_exhausted_translation();

}
