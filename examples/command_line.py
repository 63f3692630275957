"""The command line of an example: the files it is given, checked before anything is read,
and the end of an example whose input does not read.

`--help` prints the usage line and the example's description and exits with status 0; a wrong
number of files, or a path that does not exist or is a directory, prints the usage line and the
reason to stderr and exits with status 2. Any other path is read as `open()` reads it: a regular
file, `/dev/stdin` fed by a pipe, the `/dev/fd/N` of a shell's `<(...)`, a FIFO. A path the system
does not let the user look at (below a folder the user may not enter) and an input that does not
read (an empty one among them, such as `/dev/null`) print the error's line to stderr and exit with
status 2 as well. A path is taken as the command line gives it, so a file whose name is no UTF-8
reads."""

import argparse
import os
import stat
import sys
from contextlib import contextmanager
from pathlib import Path

from vurevoz import kr


def given_files(description, usage, counts):
    """The files named on the command line, as `Path` objects: as many as one of `counts`
    allows, each a path that exists and is no directory. Nothing is opened here, so a pipe keeps
    its bytes for the reader. `usage` is the usage line after the script's name, such as
    "[DOMAIN.pddl PROBLEM.pddl]"."""
    parser = argparse.ArgumentParser(usage=f"%(prog)s {usage}".rstrip(), description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="*", help=argparse.SUPPRESS)
    files = [Path(name) for name in parser.parse_args().files]
    if len(files) not in counts:
        numbers = [str(count) for count in counts]
        expected = " or ".join([", ".join(numbers[:-1]), numbers[-1]] if len(numbers) > 1 else numbers)
        parser.error(f"expected {expected} files, got {len(files)}")
    for file in files:
        with reading(file):
            reason = refusal(file)
        if reason is not None:
            parser.error(reason)
    return files


def shown(file):
    """`file` as the error texts show a path: each byte of its name that is no UTF-8 as "\\xNN"."""
    return os.fsencode(file).decode("utf-8", "backslashreplace")


def refusal(file):
    """Why `file` cannot be an input, or None where it can: it does not exist (a dangling link, a
    path through a file taken for a folder) or it is a directory. Raises the `OSError` of a path
    the system does not let the user look at."""
    try:
        status = os.stat(file)
    except (FileNotFoundError, NotADirectoryError):
        return f"no such file: {shown(file)}"
    if stat.S_ISDIR(status.st_mode):
        return f"{shown(file)} is a directory, not a file"
    return None


def error_line(file, error):
    """The line that says why `file` does not read: "FILE:LINE:COLUMN: message" where the
    error has the position, "FILE: message" where it has none."""
    name = shown(file)
    if isinstance(error, kr.SemanticError):
        location = error.diagnostic.location
        return f"{name}:{location[0]}:{location[1]}: {error.diagnostic.message}" if location else f"{name}: {error.diagnostic.message}"
    if isinstance(error, OSError):
        reason = error.strerror or str(error)
        return f"{name}: {reason[:1].lower()}{reason[1:]}"
    # The planning library's errors name the file, the line and the column first.
    message = str(error)
    return message if not isinstance(error, UnicodeDecodeError) and message.startswith(f"{name}:") else f"{name}: {message}"


@contextmanager
def reading(file):
    """A block that reads `file`. Where it does not read (PDDL of the other kind or of
    another domain, a text that is no sketch of the domain, bytes that are no UTF-8 where a
    text is read, a file the system refuses, such as one below a folder the user may not
    enter), the example ends with the error's line on stderr and status 2, the status of a
    wrong call; anything else passes through."""
    try:
        yield
    except (kr.SemanticError, OSError, ValueError) as error:
        print(error_line(file, error), file=sys.stderr)
        sys.exit(2)
