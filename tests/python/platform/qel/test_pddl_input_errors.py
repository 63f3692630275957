"""Input the reader refuses, each with its exception class and message: words
where a number is due, negative action costs, non-ASCII text, time, unreadable
paths, paths that are neither a str nor an os.PathLike, and calls on instances
that were never initialised."""

import errno

import duvur
import pytest
from planning_helpers import PDDL, Search

LINE_DOMAIN = (PDDL / "line" / "domain.pddl").read_text()
LINE_PROBLEM = (PDDL / "line" / "p1.pddl").read_text()


def line_problem_with(old, new):
    assert old in LINE_PROBLEM
    return LINE_PROBLEM.replace(old, new)


def read_line_problem(text):
    return duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(LINE_DOMAIN), text, "line-p.pddl")


def ground_line_problem(text):
    return duvur.ground(read_line_problem(text))


def expand_line_problem_lifted(text):
    Search(read_line_problem(text), "lifted").explore()


class BytesPath:
    """An os.PathLike whose path is bytes."""

    def __fspath__(self):
        return b"domain.pddl"


def read_domain_file(tmp_path, content):
    path = tmp_path / "domain.pddl"
    path.write_bytes(content)
    return duvur.PlanningDomain.from_file(str(path))


def applicable_actions_of_uninitialised(kind):
    search = Search(read_line_problem(LINE_PROBLEM), kind)
    generator_class = type(search.generator)
    return generator_class.__new__(generator_class).get_applicable_actions(search.initial())


# A number where a decimal literal is due: (= (road-cost p0 p1) 2) stands on
# line 8, its value at column 31.
NUMBER_CASES = ["nan", "NaN", "-nan", "inf", "Infinity", "+5", "1e400", "1e5", "0x10"]

CASES = [
    *[
        (
            f"number {word}",
            lambda _, word=word: read_line_problem(line_problem_with("(= (road-cost p0 p1) 2)", f"(= (road-cost p0 p1) {word})")),
            ValueError,
            "line-p.pddl:8:31: expected a number",
        )
        for word in NUMBER_CASES
    ],
    (
        "negative cost, ground",
        lambda _: ground_line_problem(line_problem_with("(= (road-cost p1 p2) 3)", "(= (road-cost p1 p2) -3)")),
        ValueError,
        "line-p.pddl:8:34: action (walk p1 p2) has a negative cost (-3)",
    ),
    (
        "negative cost, lifted",
        lambda _: expand_line_problem_lifted(line_problem_with("(= (road-cost p1 p2) 3)", "(= (road-cost p1 p2) -3)")),
        ValueError,
        "line-p.pddl:8:34: action (walk p1 p2) has a negative cost (-3)",
    ),
    (
        "non-ASCII before the text",
        lambda _: duvur.PlanningDomain.from_text("«" + LINE_DOMAIN, "d.pddl"),
        ValueError,
        "d.pddl:1:1: expected '(' but found '«'",
    ),
    (
        "non-ASCII name start",
        lambda _: duvur.PlanningDomain.from_text(LINE_DOMAIN.replace("(:types place)", "(:types place é)"), "d.pddl"),
        ValueError,
        "d.pddl:5:17: unexpected character 'é'",
    ),
    (
        "bytes that are no UTF-8",
        lambda tmp_path: read_domain_file(tmp_path, b"\xff\xfe(define (domain d))"),
        ValueError,
        "domain.pddl:1:1: expected '(' but found '\\xff'",
    ),
    (
        "durative action",
        lambda _: duvur.PlanningDomain.from_text("(define (domain d)\n (:durative-action a :parameters () :duration (= ?duration 1)))", "d.pddl"),
        ValueError,
        "d.pddl:2:3: durative actions are not supported",
    ),
    (
        "total-time",
        lambda _: read_line_problem(line_problem_with("(:metric minimize (total-cost))", "(:metric minimize (total-time))")),
        ValueError,
        "line-p.pddl:11:22: 'total-time' is not supported: actions take no time",
    ),
    ("missing file", lambda _: duvur.PlanningDomain.from_file("no/such/domain.pddl"), FileNotFoundError, "No such file or directory: 'no/such/domain.pddl'"),
    ("NUL in the path", lambda _: duvur.PlanningDomain.from_file("do\0main.pddl"), ValueError, "the path 'do\\x00main.pddl' holds a NUL character"),
    ("missing file by pathlib.Path", lambda tmp_path: duvur.PlanningDomain.from_file(tmp_path / "none.pddl"), FileNotFoundError, "none.pddl"),
    ("path of bytes", lambda _: duvur.PlanningDomain.from_file(b"domain.pddl"), TypeError, "from_file(path: str | os.PathLike)"),
    ("path of no path type", lambda _: duvur.PlanningDomain.from_file(3), TypeError, "Invoked with types: int"),
    (
        "problem path None",
        lambda _: duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_text(LINE_DOMAIN), None),
        TypeError,
        "path: str | os.PathLike",
    ),
    ("__fspath__ of bytes", lambda _: duvur.PlanningDomain.from_file(BytesPath()), TypeError, "incompatible function arguments"),
    ("uninitialised ground generator", lambda _: applicable_actions_of_uninitialised("ground"), TypeError, "incompatible function arguments"),
    ("uninitialised lifted generator", lambda _: applicable_actions_of_uninitialised("lifted"), TypeError, "incompatible function arguments"),
]


@pytest.mark.filterwarnings("ignore:nanobind. attempted to access an uninitialized instance")
@pytest.mark.parametrize("call, error, message", [case[1:] for case in CASES], ids=[case[0] for case in CASES])
def test_refused_input(call, error, message, tmp_path):
    with pytest.raises(error) as raised:
        call(tmp_path)
    assert type(raised.value) is error
    assert message in str(raised.value)


def test_a_missing_file_names_its_path_once():
    path = "no/such/" + "long-directory-name/" * 20 + "domain.pddl"
    with pytest.raises(FileNotFoundError) as raised:
        duvur.PlanningDomain.from_file(path)
    assert (raised.value.errno, raised.value.filename) == (errno.ENOENT, path)
    assert str(raised.value).count(path) == 1


def test_a_byte_order_mark_is_skipped(tmp_path):
    domain = read_domain_file(tmp_path, b"\xef\xbb\xbf" + LINE_DOMAIN.encode())
    assert domain.name == "line"


def test_non_ascii_inside_names_and_comments_is_read():
    domain = duvur.PlanningDomain.from_text(LINE_DOMAIN.replace("(:types place)", "; über\n (:types place plätze)"))
    assert domain.name == "line"
