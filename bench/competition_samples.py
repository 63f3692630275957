"""The competition tasks that benchmarks read beside their generated ones, from a folder outside
the repository given as --samples FOLDER. The folder holds the competition's domain folders,
named as in the Fast Downward benchmark collection (https://github.com/aibasel/downward-benchmarks:
"zenotravel", "storage", "miconic-simpleadl", "pegsol-08-strips", ...); each domain folder holds
its domain file ("domain.pddl", or one per problem such as "domain-p15.pddl") and problem files.
A clone of that collection serves as the folder. Without the option a benchmark leaves its
competition tasks out and says so."""

import pathlib
import sys

from command_line import existing_folder

HELP = (
    "a folder of the competition's domain folders (zenotravel, storage, ...), each with its domain file and problem files, "
    "as in the Fast Downward benchmark collection; without it the competition tasks are left out"
)


def add_option(parser):
    parser.add_argument("--samples", type=pathlib.Path, metavar="FOLDER", help=HELP)


def check(parser, samples, needed=()):
    """Whether the competition tasks run: False without `samples` (said on stderr). Exits
    through `parser` when `samples` is no folder or lacks one of the `needed` files (paths
    inside it, such as "zenotravel/p01.pddl")."""
    if samples is None:
        print("competition tasks left out: no --samples FOLDER given", file=sys.stderr)
        return False
    existing_folder(parser, samples, f"--samples {samples}")
    missing = [name for name in needed if not (samples / name).is_file()]
    if missing:
        parser.error(f"--samples {samples} lacks {', '.join(missing)}: it must hold the competition's domain folders")
    return True


def resolved(parser, samples, tasks):
    """`tasks`, tuples (label, domain file, problem file, ...) of files named inside the samples
    folder, with their files under `samples`, once `check` passed; none without `samples`."""
    needed = [name for _, domain_file, problem_file, *_ in tasks for name in (domain_file, problem_file)]
    if not check(parser, samples, needed):
        return []
    return [(label, samples / domain_file, samples / problem_file, *rest) for label, domain_file, problem_file, *rest in tasks]
