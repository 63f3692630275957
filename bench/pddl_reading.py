"""Reading time of PDDL problems with long goals and domains with long preconditions.

`LiftedPlanningTask.from_text` of a gripper problem of n balls whose goal names every ball (n goal
atoms beside n initial atoms), beside the same problem with a goal of one atom, which is what
reading the objects and the initial state costs; and `PlanningDomain.from_text` of a domain of n
nullary predicates whose one action requires all of them, beside the same domain whose action
requires one. The ratio long/short shows what the long condition adds: about 2 where reading a
condition atom costs what reading an initial atom or a declaration does. Last, the gripper problem
(goal of 1 atom) whose n balls have names of 40 plain ASCII bytes, which the reader takes a run
at a time, beside the same with a non-ASCII letter in each name, which it checks as a UTF-8
character. Then `LiftedPlanningTask.from_file` of the problem whose goal names every ball, from a
regular file and from a pipe (/dev/fd/N, written by a thread), beside `from_text` of its text:
what reading the file adds. No extra dependency. Run:
    python bench/pddl_reading.py [--atoms 2000 20000] [--repeat 3]
"""

import os
import pathlib
import re
import threading

import duvur
from command_line import benchmark_parser, whole_number
from generated_tasks import gripper_problem
from temporary_folders import temporary_folder
from timing import best_time

GRIPPER = pathlib.Path(__file__).resolve().parent.parent / "tests" / "python" / "pddl" / "gripper" / "domain.pddl"


def problems(count):
    """(label, text) of the gripper problems of `count` balls: the goal of one atom, then of all."""
    text = gripper_problem(count)
    goal = text[text.index("(:goal") :]
    return [("goal of 1 atom", text.replace(goal, "(:goal (and (at ball1 roomb))))\n")), (f"goal of {count} atoms", text)]


def long_names(count):
    """(label, text) of the gripper problems of `count` balls named by 40 bytes each (a goal of
    one atom): plain ASCII, then with a two-byte letter second."""
    text = problems(count)[0][1]
    return [
        (f"{label} names of 40 bytes", re.sub(r"\bball(\d+)", lambda ball: f"{prefix}{ball.group(1):0>8}", text))
        for label, prefix in (("ASCII", "ball-" + "x" * 27), ("non-ASCII", "b\u00e4ll-" + "x" * 26))
    ]


def domains(count):
    """(label, text) of the domains of `count` nullary predicates: one required, then all."""
    predicates = " ".join(f"(p{i})" for i in range(count))

    def domain(precondition):
        action = f"(:action finish :parameters () :precondition (and {precondition}) :effect (done))"
        return f"(define (domain long) (:predicates {predicates} (done))\n  {action})\n"

    return [("precondition of 1 atom", domain("(p0)")), (f"precondition of {count} atoms", domain(predicates))]


def read_pipe(read, text):
    """`read(path)` of a pipe (/dev/fd/N) that a thread writes `text` into."""
    out_end, in_end = os.pipe()

    def write():
        with os.fdopen(in_end, "wb") as out:
            out.write(text)

    writer = threading.Thread(target=write)
    writer.start()
    try:
        return read(f"/dev/fd/{out_end}")
    finally:
        os.close(out_end)
        writer.join()


def file_readings(gripper, count, folder):
    """(label, read) of the gripper problem of `count` balls whose goal names every ball: from its
    text, then from a regular file and from a pipe."""
    text = problems(count)[1][1]
    path = folder / f"gripper-{count}.pddl"
    path.write_text(text)
    read = lambda path: duvur.LiftedPlanningTask.from_file(gripper, path)
    return [
        ("from_text", lambda: duvur.LiftedPlanningTask.from_text(gripper, text)),
        ("from_file, regular file", lambda: read(str(path))),
        ("from_file, pipe", lambda: read_pipe(read, text.encode())),
    ]


def main():
    parser = benchmark_parser(__doc__)
    parser.add_argument("--atoms", type=whole_number(1), nargs="+", default=[2000, 20000])
    parser.add_argument("--repeat", type=whole_number(1), default=3)
    arguments = parser.parse_args()
    gripper = duvur.PlanningDomain.from_file(str(GRIPPER))
    print(f"{'atoms':>7} {'text':<28} {'seconds':>9} {'/short':>7}")
    with temporary_folder() as folder:
        for count in arguments.atoms:
            for readings in (
                [(label, lambda text=text: duvur.LiftedPlanningTask.from_text(gripper, text)) for label, text in problems(count)],
                [(label, lambda text=text: duvur.PlanningDomain.from_text(text)) for label, text in domains(count)],
                [(label, lambda text=text: duvur.LiftedPlanningTask.from_text(gripper, text)) for label, text in long_names(count)],
                file_readings(gripper, count, folder),
            ):
                short = None
                for label, read in readings:
                    seconds, _ = best_time(arguments.repeat, read)
                    short = short or seconds
                    print(f"{count:>7} {label:<28} {seconds:>9.4f} {seconds / short:>7.2f}")


if __name__ == "__main__":
    main()
