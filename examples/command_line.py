"""The command line of an example: the files it is given, checked before anything is read.

`--help` prints the usage line and the example's description and exits with status 0; a wrong
number of files or a file that does not exist prints the usage line and the reason to stderr
and exits with status 2."""

import argparse
from pathlib import Path


def given_files(description, usage, counts):
    """The files named on the command line, as `Path` objects: as many as one of `counts`
    allows, each an existing file. `usage` is the usage line after the script's name, such
    as "[DOMAIN.pddl PROBLEM.pddl]"."""
    parser = argparse.ArgumentParser(usage=f"%(prog)s {usage}".rstrip(), description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="*", help=argparse.SUPPRESS)
    files = [Path(name) for name in parser.parse_args().files]
    if len(files) not in counts:
        numbers = [str(count) for count in counts]
        expected = " or ".join([", ".join(numbers[:-1]), numbers[-1]] if len(numbers) > 1 else numbers)
        parser.error(f"expected {expected} files, got {len(files)}")
    for file in files:
        if not file.is_file():
            parser.error(f"no such file: {file}")
    return files
