"""What the tests need to know of a sanitizer's runtime, which scripts/sanitize.sh and the
ThreadSanitizer build preload: the native code runs several times slower under it, with a larger
margin below each level of a recursion that checks the room left on its stack, and its allocator
ends the process itself when memory runs out."""

import os

import pytest

SANITIZED = "san.so" in os.environ.get("LD_PRELOAD", "")

# The factor of the bounds that tests put on the seconds from a signal or a limit to its effect:
# the steps that run to their end between two polls take several times longer under a sanitizer
# (1.5 to 2.2 s in place of 0.1 to 0.5 s under ThreadSanitizer), while a call that ran on to its
# end would take longer still.
SLOWDOWN = 4 if SANITIZED else 1

# A checked build keeps a margin of 64 KiB below each level of a recursion that checks the room left
# on its stack, which a thread of 32 KiB (the smallest that Python allows) never has.
skip_where_the_margin_exceeds_the_smallest_thread = pytest.mark.skipif(SANITIZED, reason="the margin of a checked build exceeds the thread")

# That margin, with the larger frames of a checked build, leaves a thread of 128 KiB fewer levels of a
# walk than a plain build's.
skip_where_the_margin_exceeds_a_small_thread = pytest.mark.skipif(SANITIZED, reason="the margin and frames of a checked build fill the thread")

# Where memory runs out, a sanitizer's allocator ends the process rather than fail the allocation.
skip_where_the_allocator_ends_the_process = pytest.mark.skipif(SANITIZED, reason="a sanitizer's allocator ends the process itself when memory runs out")
