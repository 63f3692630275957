"""The command line of every benchmark: --help prints the usage and the benchmark's whole module
text, and exits before anything runs; a peer library or a test extension that is missing, or a
folder given that does not exist, stops the run with the usage and one line that names it."""

import argparse
import importlib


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
