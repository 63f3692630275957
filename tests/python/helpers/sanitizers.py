"""What the tests need to know of a sanitizer's runtime, which scripts/sanitize.sh and the
ThreadSanitizer build preload: the native code runs several times slower under it, with a larger
margin below each level of a recursion that checks the room left on its stack, and its allocator
ends the process itself when memory runs out."""

import os

SANITIZED = "san.so" in os.environ.get("LD_PRELOAD", "")

# The factor of the bounds that tests put on the seconds from a signal or a limit to its effect:
# the steps that run to their end between two polls take several times longer under a sanitizer
# (1.5 to 2.2 s in place of 0.1 to 0.5 s under ThreadSanitizer), while a call that ran on to its
# end would take longer still.
SLOWDOWN = 4 if SANITIZED else 1
