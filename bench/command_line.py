"""The command line of every benchmark: --help prints the usage and the benchmark's whole module
text, and exits before anything runs; a peer library or a test extension that is missing, a
folder given that does not exist, or a number out of its option's range, stops the run with the
usage and one line that names it."""

import argparse
import importlib
import math
from datetime import timedelta

# The most seconds that a limit may give: what `datetime.timedelta` holds (about 2.7 million
# years), as the searches and generations take their `max_time`.
MOST_SECONDS = timedelta.max.total_seconds()


def benchmark_parser(text):
    """The argument parser of a benchmark whose module text is `text`, shown as written."""
    return argparse.ArgumentParser(description=text, formatter_class=argparse.RawDescriptionHelpFormatter)


def existing_folder(parser, folder, given=None):
    """Returns when `folder` is a folder; otherwise ends the run through `parser.error`, with
    status 2, on one line: `given` (how the command line gives it, such as "--samples PATH"; the
    path alone by default), then "no such folder"."""
    if not folder.is_dir():
        parser.error(f"{given or folder}: no such folder")


def imported(parser, names, remedy):
    """The modules `names`, imported once the command line is read, so that --help needs none of
    them. Missing ones end the run through `parser.error`, with status 2, on one line that names
    them and then `remedy(missing)`."""
    missing = []
    modules = []
    for name in names:
        try:
            modules.append(importlib.import_module(name))
        except ImportError:
            missing.append(name)
    if missing:
        parser.error(f"needs {' and '.join(missing)} {remedy(missing)}")
    return modules


def import_peers(parser, *names):
    """The peer libraries `names` (each its import name and its PyPI name)."""
    return imported(parser, names, lambda missing: f"in the environment (pip install {' '.join(missing)})")


def import_test_extensions(parser, *names):
    """The test extensions `names` (such as `_base_probe`), which the build tree of the tests holds
    and `pip install` leaves out."""
    return imported(parser, names, lambda missing: "on PYTHONPATH (the test extensions: bash scripts/test.sh builds them into build/package/tests)")


# The argument types of the benchmarks' numeric options. A text out of the type's range ends the
# run through the parser, with status 2, on one line that names the option, the text and the range.


def number_within(text, what, low, high, low_included=True):
    """The number that `text` gives, when it lies between `low` and `high` (`high` included, `low`
    as `low_included` says); otherwise an argument error that names the text, `what` it should be
    (such as "a number of seconds") and the range. NaN is never within."""
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not ((low <= value if low_included else low < value) and value <= high):
        raise argparse.ArgumentTypeError(f"{text!r} is not {what} {'of at least' if low_included else 'above'} {low:g} and at most {high:g}")
    return value


def whole_number(low, high=None):
    """The argument type of a whole number of at least `low` (and at most `high`, if given): a count
    such as --repeat (1), a bound that may be 0, a size."""
    wanted = f"a whole number of at least {low}" if high is None else f"a whole number from {low} to {high}"

    def whole_number_in_range(text):
        try:
            value = int(text)
        except ValueError:
            value = None
        if value is None or value < low or (high is not None and value > high):
            raise argparse.ArgumentTypeError(f"{text!r} is not {wanted}")
        return value

    return whole_number_in_range


def positive_seconds(text):
    """The argument type of a time limit: a number of seconds above 0."""
    return number_within(text, "a number of seconds", 0.0, MOST_SECONDS, low_included=False)


def seconds_from_start(text):
    """The argument type of a moment after a call's start: a number of seconds of at least 0."""
    return number_within(text, "a number of seconds", 0.0, MOST_SECONDS)
