"""The command line of every benchmark: --help prints the usage and the benchmark's whole module
text, and exits before anything runs; a peer library that is missing stops the run with the
usage and one line that names it."""

import argparse
import importlib


def benchmark_parser(text):
    """The argument parser of a benchmark whose module text is `text`, shown as written."""
    return argparse.ArgumentParser(description=text, formatter_class=argparse.RawDescriptionHelpFormatter)


def import_peers(parser, *names):
    """The peer libraries `names` (each its import name and its PyPI name), imported once the
    command line is read, so that --help needs none of them. A missing one ends the run through
    `parser.error`, with status 2."""
    missing = []
    modules = []
    for name in names:
        try:
            modules.append(importlib.import_module(name))
        except ImportError:
            missing.append(name)
    if missing:
        parser.error(f"needs {' and '.join(missing)} in the environment (pip install {' '.join(missing)})")
    return modules
