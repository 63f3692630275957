"""The memory limits of a benchmark against the hard address-space limit of its process
(`ulimit -v`), which neither the benchmark nor a peer it starts can raise.

A limit left at its default is lowered to the hard limit, with a line for the table's
heading that says so; a limit given above it is refused before anything runs."""

import resource

from command_line import number_within

GIB = 2**30
# The most GiB that a limit is given in: 2^62 bytes, within what a limit of the address space holds.
MOST_GIGABYTES = 2.0**32


def gigabytes(text):
    """The bytes of a number of GiB given as text, such as "8" or "0.5": the argument type of a
    memory limit, above 0."""
    return int(number_within(text, "a number of GiB", 0.0, MOST_GIGABYTES, low_included=False) * GIB)


def hard_limit():
    """The hard limit of this process's address space in bytes; None where there is none."""
    hard = resource.getrlimit(resource.RLIMIT_AS)[1]
    return None if hard == resource.RLIM_INFINITY else hard


def within_hard_limit(parser, option, given, default):
    """(bytes, note) of the limit `option`: `given` (bytes, or None where the command line
    leaves the option out) or else `default`. A default above the hard limit is lowered to
    it, and `note` says so (None otherwise); a given limit above it ends the run through
    `parser.error`, with status 2."""
    requested = default if given is None else given
    hard = hard_limit()
    if hard is None or requested <= hard:
        return requested, None
    if given is not None:
        parser.error(f"{option} of {given / GIB:.2f} GiB is above the hard address-space limit of {hard / GIB:.2f} GiB (ulimit -v)")
    return hard, f"{option}: {hard / GIB:.2f} GiB, its default of {default / GIB:.2f} GiB lowered to the hard address-space limit (ulimit -v)"
