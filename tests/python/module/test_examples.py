"""The examples of the README run as scripts: each prints a plan, one PDDL action a line, that
replays from the initial state to a goal, under the reference that fits the domain by what it
declares, whatever the domain's name; a domain that no reference fits is refused with what each
reference expects; a wrong call is answered with the usage line, and an input that does not read
with the error's line, not a traceback."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

import pytest
from planning_helpers import PDDL
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread
from search_helpers import planning_task, replays

EXAMPLES = Path(__file__).resolve().parents[3] / "examples"


def run(example, *arguments, user=()):
    """The finished run of `example` with `arguments`, behind the command prefix `user` (one that
    switches to another user)."""
    return subprocess.run([*user, sys.executable, str(EXAMPLES / example), *map(str, arguments)], capture_output=True, text=True, timeout=120)


@pytest.mark.parametrize(
    ("example", "arguments", "task"),
    [
        ("sketch_plan.py", [], ("gripper", "p2.pddl")),
        ("sketch_plan.py", [PDDL / "spanner" / "domain.pddl", PDDL / "spanner" / "p2.pddl"], ("spanner", "p2.pddl")),
        ("program_plan.py", [], ("blocks4ops", "p4.pddl")),
    ],
)
def test_an_example_prints_a_plan_that_reaches_the_goal(example, arguments, task):
    result = run(example, *arguments)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines and all(line.startswith("(") and line.endswith(")") for line in lines)
    assert replays(planning_task(*task), lines)


# Runs the example at argv[1] as its script, with the arguments that follow, on a thread of the
# smallest stack Python allows (32 KiB), and exits with the status of its run.
ON_THE_SMALLEST_THREAD = """
import os, runpy, sys, threading
example, sys.argv = sys.argv[1], sys.argv[1:]
# Where a script run as a program finds the modules beside it.
sys.path.insert(0, os.path.dirname(example))
status = []

def run():
    try:
        runpy.run_path(example, run_name="__main__")
        status.append(0)
    except SystemExit as exit:
        status.append(exit.code)

threading.stack_size(32 * 1024)
thread = threading.Thread(target=run)
thread.start()
thread.join()
sys.exit(status[0])
"""


@skip_where_the_margin_exceeds_the_smallest_thread
@pytest.mark.parametrize("example", ["sketch_plan.py", "program_plan.py", "demo.py"])
def test_an_example_runs_on_the_smallest_thread_as_on_the_main_thread(example):
    """The texts that an example reads and prints (the reference sketches and program and the
    demo's own) leave the smallest thread room enough for the readers' and printers' margins."""
    expected = run(example)
    result = subprocess.run([sys.executable, "-c", ON_THE_SMALLEST_THREAD, str(EXAMPLES / example)], capture_output=True, text=True, timeout=120)
    assert (result.returncode, result.stdout, result.stderr) == (expected.returncode, expected.stdout, expected.stderr)
    assert expected.returncode == 0 and expected.stdout


def test_the_sketch_example_reads_a_sketch_file_and_reports_a_failed_search(tmp_path):
    """The empty sketch solves gripper by one search to a goal state; no sketch reaches a goal
    that no state satisfies."""
    sketch = tmp_path / "empty.sketch"
    sketch.write_text("(:sketch (:features) (:rules))")
    domain = PDDL / "gripper" / "domain.pddl"
    result = run("sketch_plan.py", domain, PDDL / "gripper" / "p1.pddl", sketch)
    assert result.returncode == 0 and result.stdout.splitlines() == ["(pick ball1 rooma left)", "(move rooma roomb)", "(drop ball1 roomb left)"]
    unreachable = tmp_path / "unreachable.pddl"
    unreachable.write_text(
        "(define (problem unreachable) (:domain gripper) (:objects rooma roomb - room ball1 - ball)"
        " (:init (at-robby rooma) (free left) (free right) (at ball1 rooma)) (:goal (and (at ball1 roomb) (carry ball1 left))))"
    )
    result = run("sketch_plan.py", domain, unreachable, sketch)
    assert result.returncode == 1 and result.stdout == "" and result.stderr == "no plan: FAILURE\n"


def renamed_copy(tmp_path, folder, problem, name):
    """The domain file and a problem file of a fixture, copied into `tmp_path` with the domain
    renamed to `name`, as the competition's files name it."""
    paths = []
    for file, head in [("domain.pddl", "(domain "), (problem, "(:domain ")]:
        text = (PDDL / folder / file).read_text()
        assert head + folder + ")" in text
        paths.append(tmp_path / file)
        paths[-1].write_text(text.replace(head + folder + ")", head + name + ")"))
    return paths


@pytest.mark.parametrize(
    ("example", "task", "name"),
    [
        ("sketch_plan.py", ("gripper", "p2.pddl"), "gripper-strips"),
        ("sketch_plan.py", ("delivery", "p2.pddl"), "delivery-sat"),
        ("sketch_plan.py", ("blocks3ops", "p4.pddl"), "blocksworld-3ops"),
        ("sketch_plan.py", ("spanner", "p2.pddl"), "spanner-learning"),
        ("program_plan.py", ("blocks4ops", "p4.pddl"), "blocksworld-4ops"),
    ],
)
def test_an_example_serves_a_domain_under_another_name(example, task, name, tmp_path):
    result = run(example, *renamed_copy(tmp_path, *task, name))
    assert result.returncode == 0, result.stderr
    assert replays(planning_task(*task), result.stdout.splitlines())


SKETCH_REFERENCES = [
    ("create_gripper_ferolt_et_al_aaai2021", "gripper, with the predicates at/2, carry/2 and the actions move/2, pick/3, drop/3"),
    ("create_delivery_ferolt_et_al_aaai2021", "delivery, with the predicates at/2, carrying/2 and the actions move/3, pick-package/3, drop-package/3"),
    (
        "create_blocks3ops_ferolt_et_al_aaai2021",
        "blocks3ops (blocks moved without an arm), with the predicates on/2 and the actions move-b-to-b/3, move-b-to-t/2, move-t-to-b/2",
    ),
    (
        "create_spanner_ferolt_et_al_aaai2021",
        "spanner, with the predicates loose/1, useable/1, carrying/2 and the actions walk/3, pickup_spanner/3, tighten_nut/4",
    ),
]
SKETCH_REFUSAL = [
    "no reference sketch fits the domain {!r}; the references and the domains they expect:",
    *(f"  {factory}: {domain}" for factory, domain in SKETCH_REFERENCES),
    "give the sketch as a file instead: sketch_plan.py DOMAIN.pddl PROBLEM.pddl SKETCH_FILE",
]
PROGRAM_REFUSAL = [
    "the reference program does not fit the domain {!r}; it expects the blocks world with an arm (blocks4ops), with the predicates"
    " on/2, ontable/1, clear/1, holding/1 and the actions pick-up/1, put-down/1, stack/2, unstack/2"
]


@pytest.mark.parametrize(
    ("example", "task", "refusal"),
    [
        # switches declares on/1, where the blocks3ops sketch reads on/2.
        ("sketch_plan.py", ("switches", "p1.pddl"), SKETCH_REFUSAL),
        # blocks4ops declares on/2, but not the actions of the blocks world without an arm.
        ("sketch_plan.py", ("blocks4ops", "p3.pddl"), SKETCH_REFUSAL),
        ("program_plan.py", ("switches", "p1.pddl"), PROGRAM_REFUSAL),
        ("program_plan.py", ("blocks3ops", "p3.pddl"), PROGRAM_REFUSAL),
    ],
)
def test_an_example_refuses_a_domain_that_no_reference_fits(example, task, refusal):
    folder, problem = task
    result = run(example, PDDL / folder / "domain.pddl", PDDL / folder / problem)
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr.splitlines() == [refusal[0].format(folder), *refusal[1:]]


USAGES = {
    "sketch_plan.py": "usage: sketch_plan.py [DOMAIN.pddl PROBLEM.pddl [SKETCH_FILE]]",
    "program_plan.py": "usage: program_plan.py [DOMAIN.pddl PROBLEM.pddl]",
    "demo.py": "usage: demo.py",
}
GRIPPER = [PDDL / "gripper" / "domain.pddl", PDDL / "gripper" / "p2.pddl"]
BLOCKS = [PDDL / "blocks4ops" / "domain.pddl", PDDL / "blocks4ops" / "p4.pddl"]


@pytest.mark.parametrize("example", USAGES)
def test_help_prints_the_usage_and_the_description(example):
    result = run(example, "--help")
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout.splitlines()[0] == USAGES[example] and "exits with status 2" in " ".join(result.stdout.split())


@pytest.mark.parametrize(
    ("example", "arguments", "reason"),
    [
        ("sketch_plan.py", GRIPPER[:1], "expected 0, 2 or 3 files, got 1"),
        ("sketch_plan.py", [*GRIPPER, GRIPPER[0], GRIPPER[1]], "expected 0, 2 or 3 files, got 4"),
        ("sketch_plan.py", [*GRIPPER, "missing.sketch"], "no such file: missing.sketch"),
        ("sketch_plan.py", [*GRIPPER, PDDL / "gripper"], f"{PDDL / 'gripper'} is a directory, not a file"),
        ("program_plan.py", [*BLOCKS, BLOCKS[0]], "expected 0 or 2 files, got 3"),
        ("program_plan.py", ["missing.pddl", BLOCKS[1]], "no such file: missing.pddl"),
        # A file taken for a directory does not exist.
        ("program_plan.py", [BLOCKS[0], BLOCKS[1] / "p4.pddl"], f"no such file: {BLOCKS[1] / 'p4.pddl'}"),
        ("program_plan.py", [BLOCKS[0], PDDL], f"{PDDL} is a directory, not a file"),
        ("demo.py", ["extra"], "expected 0 files, got 1"),
    ],
)
def test_a_wrong_call_prints_the_usage_line_and_exits_with_status_2(example, arguments, reason):
    result = run(example, *arguments)
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr.splitlines() == [USAGES[example], f"{example}: error: {reason}"]


# Sketch files that do not read, written into the test's folder under these names.
UNREADABLE_SKETCHES = {
    "undefined.sketch": b'(:sketch (:features (:boolean (:symbol b) (:expression (b_nonempty (c_atomic_state "nosuch"))))) (:rules))',
    "latin1.sketch": b"; f\xfcr gripper\n(:sketch (:features) (:rules))",
}


@pytest.mark.parametrize(
    ("example", "arguments", "unread", "position", "word"),
    [
        # The domain and the problem swapped: the domain file is read first.
        ("sketch_plan.py", [GRIPPER[1], GRIPPER[0]], 0, ":1:1", "domain"),
        ("program_plan.py", [BLOCKS[1], BLOCKS[0]], 0, ":1:1", "domain"),
        # The domain's own file given as the problem and as the sketch.
        ("sketch_plan.py", [GRIPPER[0], GRIPPER[0]], 1, ":2:1", "problem"),
        ("sketch_plan.py", [*GRIPPER, GRIPPER[0]], 2, ":2:2", "sketch"),
        # A problem of another domain.
        ("sketch_plan.py", [GRIPPER[0], PDDL / "spanner" / "p2.pddl"], 1, ":2:3", "'gripper'"),
        ("program_plan.py", [BLOCKS[0], PDDL / "blocks3ops" / "p4.pddl"], 1, ":2:3", "'blocks4ops'"),
        # A sketch of another domain's predicates, and one that is no UTF-8 text.
        ("sketch_plan.py", [*GRIPPER, "undefined.sketch"], 2, ":1:84", "'nosuch'"),
        ("sketch_plan.py", [*GRIPPER, "latin1.sketch"], 2, "", "utf-8"),
        # A device is read as open() reads it: /dev/null gives an empty text.
        ("sketch_plan.py", ["/dev/null", GRIPPER[1]], 0, ":1:1", "empty"),
        ("program_plan.py", [BLOCKS[0], "/dev/null"], 1, ":1:1", "empty"),
    ],
)
def test_an_input_that_does_not_read_prints_the_errors_line_and_exits_with_status_2(example, arguments, unread, position, word, tmp_path):
    """The one line names the file that does not read, with the error's line and column where
    the error has them."""
    for name, text in UNREADABLE_SKETCHES.items():
        (tmp_path / name).write_bytes(text)
    arguments = [tmp_path / argument if argument in UNREADABLE_SKETCHES else argument for argument in arguments]
    result = run(example, *arguments)
    assert (result.returncode, result.stdout) == (2, ""), result.stderr
    [line] = result.stderr.splitlines()
    assert line.startswith(f"{arguments[unread]}{position}: ") and word in line


@pytest.mark.parametrize(("example", "task"), [("sketch_plan.py", ("gripper", "p2.pddl")), ("program_plan.py", ("blocks4ops", "p4.pddl"))])
def test_an_example_reads_files_whose_names_are_no_utf8(example, task, tmp_path):
    """The names reach the example as sys.argv gives them, with surrogate escapes for the bytes
    that are no UTF-8 (a Latin-1 name, a stray byte)."""
    folder, problem = task
    paths = [os.path.join(os.fsencode(tmp_path), name) for name in (b"d\xf6main.pddl", b"\xff" + problem.encode())]
    for source, path in zip([PDDL / folder / "domain.pddl", PDDL / folder / problem], paths):
        shutil.copyfile(source, path)
    result = run(example, *map(os.fsdecode, paths))
    assert result.returncode == 0, result.stderr
    assert replays(planning_task(*task), result.stdout.splitlines())


EMPTY_SKETCH = "(:sketch (:features) (:rules))"


def write_and_close(end, text):
    try:
        os.write(end, text.encode())
    finally:
        os.close(end)


def run_through_pipes(example, texts, ways, tmp_path):
    """The finished run of `example` given the texts `texts`, each through a pipe of its way:
    "stdin" (/dev/stdin fed by a pipe), "fd" (the /dev/fd/N of an inherited pipe, as a shell's
    `<(...)` gives it) or "fifo" (a named pipe in `tmp_path`). Each pipe is written by a thread of
    its own, so that no read waits for another's writer."""
    paths, inherited, writers, fifos, stdin = [], [], [], [], {"stdin": subprocess.DEVNULL}
    for number, (text, way) in enumerate(zip(texts, ways)):
        if way == "stdin":
            paths.append("/dev/stdin")
            stdin = {"input": text}
        elif way == "fd":
            read_end, write_end = os.pipe()
            inherited.append(read_end)
            paths.append(f"/dev/fd/{read_end}")
            writers.append(threading.Thread(target=write_and_close, args=(write_end, text)))
        else:
            fifo = tmp_path / f"fifo{number}"
            os.mkfifo(fifo)
            fifos.append(fifo)
            paths.append(str(fifo))
            writers.append(threading.Thread(target=fifo.write_text, args=(text,)))
    for writer in writers:
        writer.start()
    try:
        command = [sys.executable, str(EXAMPLES / example), *paths]
        return subprocess.run(command, capture_output=True, text=True, timeout=120, pass_fds=inherited, **stdin)
    finally:
        for end in inherited:
            os.close(end)
        for fifo in fifos:
            # A FIFO that the example left unopened: a reader that takes nothing releases its writer.
            os.close(os.open(fifo, os.O_RDONLY | os.O_NONBLOCK))
        for writer in writers:
            writer.join(timeout=30)


@pytest.mark.parametrize(
    ("example", "task", "ways"),
    [
        ("sketch_plan.py", ("gripper", "p2.pddl"), ("stdin", "fd")),
        ("sketch_plan.py", ("gripper", "p2.pddl"), ("fd", "fifo", "stdin")),
        ("program_plan.py", ("blocks4ops", "p4.pddl"), ("fifo", "stdin")),
    ],
)
def test_an_example_reads_its_files_through_pipes(example, task, ways, tmp_path):
    """Every path that `open()` reads serves, as the readers take it: /dev/stdin fed by a pipe, a
    shell's `<(...)`, a FIFO; a sketch file among them when the example is given one."""
    folder, problem = task
    texts = [(PDDL / folder / "domain.pddl").read_text(), (PDDL / folder / problem).read_text(), EMPTY_SKETCH][: len(ways)]
    result = run_through_pipes(example, texts, ways, tmp_path)
    assert result.returncode == 0, result.stderr
    assert replays(planning_task(*task), result.stdout.splitlines())


# Runs a command as the user nobody, which the suite can do where it runs as root.
AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


@pytest.fixture(scope="module")
def as_nobody():
    """The command prefix that runs a command as the user nobody. It needs root and setpriv, and
    nobody must be able to read the checkout and its environment (a clone below a folder of mode
    0700 is not), else the test is skipped."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        pytest.skip("switching to another user needs root and setpriv")
    readable = "import sys, vurevoz; [open(path).close() for path in sys.argv[1:]]"
    probe = subprocess.run(
        [*AS_NOBODY, sys.executable, "-c", readable, *map(str, [EXAMPLES / "sketch_plan.py", EXAMPLES / "program_plan.py", *GRIPPER, *BLOCKS])],
        capture_output=True,
        timeout=60,
    )
    if probe.returncode != 0:
        pytest.skip("the user nobody may not read the checkout or its environment")
    return AS_NOBODY


@pytest.fixture
def open_folder():
    """A new folder that every user may enter, removed afterwards."""
    folder = Path(tempfile.mkdtemp())
    folder.chmod(0o755)
    yield folder
    shutil.rmtree(folder)


@pytest.mark.parametrize("closed", ["folder", "file"])
@pytest.mark.parametrize(("example", "files"), [("sketch_plan.py", GRIPPER), ("program_plan.py", BLOCKS)])
def test_a_file_the_user_may_not_read_is_answered_with_one_line_and_status_2(example, files, closed, open_folder, as_nobody):
    """The domain file below a folder that the user may not enter, or a file the user may not read
    in a folder the user may enter. On Python 3.11 `Path.is_file()` let the PermissionError of the
    former through as a traceback with status 1."""
    folder = open_folder / "closed"
    folder.mkdir()
    domain = folder / "domain.pddl"
    shutil.copyfile(files[0], domain)
    folder.chmod(0o700 if closed == "folder" else 0o755)
    domain.chmod(0o644 if closed == "folder" else 0o600)
    result = run(example, domain, files[1], user=as_nobody)
    assert (result.returncode, result.stdout, result.stderr) == (2, "", f"{domain}: permission denied\n")
