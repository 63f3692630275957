#pragma once

// Allocations that a test makes fail: the test binary's allocation functions
// (plain and aligned `operator new`, and so `new[]` and every standard
// allocator) count the allocations of the thread that set a failure, and the
// chosen one throws std::bad_alloc (or returns null for a nothrow one).

#include <cstdint>

namespace failing_allocations
{
/// From now on, on this thread, `count` allocations succeed and the next one
/// fails; the ones after it succeed again. Negative: none fails.
void fail_after(std::int64_t count);

/// Whether the failure that `fail_after` set is still to come.
bool failure_pending();
}
