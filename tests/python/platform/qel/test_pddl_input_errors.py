"""Input the reader refuses, each with its exception class and message: words
where a number is due, negative action costs, non-ASCII text, control
characters and bytes that are no UTF-8, time, unreadable paths, paths that are
neither a str nor an os.PathLike, and calls on instances that were never
initialised; and a fuzz run over mutated domains and problems."""

import errno
import random
import re

import duvur
import pytest
from fuzz_helpers import mutations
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
        return b"no/such/domain.pddl"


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
        "control character before the text",
        lambda _: duvur.PlanningDomain.from_text("\x1b" + LINE_DOMAIN, "d.pddl"),
        ValueError,
        "d.pddl:1:1: expected '(' but found '\\x1b'",
    ),
    (
        "C1 control character as a name start",
        lambda _: duvur.PlanningDomain.from_text(LINE_DOMAIN.replace("(:types place)", "(:types place \x85)"), "d.pddl"),
        ValueError,
        "d.pddl:5:17: unexpected character '\\xc2\\x85'",
    ),
    (
        "control characters in the source name",
        lambda _: duvur.PlanningDomain.from_text("x", "two\nlines\t.pddl"),
        ValueError,
        "two\\x0alines\\x09.pddl:1:1: expected '(' but found 'x'",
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
    (
        "missing file by bytes",
        lambda _: duvur.PlanningDomain.from_file(b"no/such/domain.pddl"),
        FileNotFoundError,
        "No such file or directory: 'no/such/domain.pddl'",
    ),
    ("NUL in a path of bytes", lambda _: duvur.PlanningDomain.from_file(b"do\0main.pddl"), ValueError, "the path 'do\\x00main.pddl' holds a NUL character"),
    ("path of no path type", lambda _: duvur.PlanningDomain.from_file(3), TypeError, "Invoked with types: int"),
    (
        "problem path None",
        lambda _: duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_text(LINE_DOMAIN), None),
        TypeError,
        "path: str | bytes | os.PathLike",
    ),
    ("missing file by an __fspath__ of bytes", lambda _: duvur.PlanningDomain.from_file(BytesPath()), FileNotFoundError, "'no/such/domain.pddl'"),
    # A text or a source name without a UTF-8 form (a lone surrogate) is named by its position.
    (
        "lone surrogate in a domain text",
        lambda _: duvur.PlanningDomain.from_text("(define \ud800)"),
        UnicodeEncodeError,
        "'\\ud800' in position 8: surrogates not allowed",
    ),
    ("lone surrogate in a domain source", lambda _: duvur.PlanningDomain.from_text(LINE_DOMAIN, "line\udcff"), UnicodeEncodeError, "'\\udcff' in position 4"),
    (
        "lone surrogate in a problem text",
        lambda _: duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(LINE_DOMAIN), "(define \udfff)"),
        UnicodeEncodeError,
        "'\\udfff' in position 8: surrogates not allowed",
    ),
    (
        "lone surrogate in a problem source",
        lambda _: duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(LINE_DOMAIN), LINE_PROBLEM, source="\ud800"),
        UnicodeEncodeError,
        "'\\ud800' in position 0",
    ),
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


# A piece inside a keyword, as error texts show it: every byte of a control
# character and every byte that is no part of a UTF-8 character as "\xNN".
# Pieces of bytes can only come from a file.
KEYWORD_PIECES = [
    ("NUL", "\x00", "\\x00"),
    ("SOH", "\x01", "\\x01"),
    ("ESC", "\x1b", "\\x1b"),
    ("unit separator", "\x1f", "\\x1f"),
    ("DEL", "\x7f", "\\x7f"),
    ("C1 next line", "\x85", "\\xc2\\x85"),
    ("C1 control sequence introducer", "\x9b", "\\xc2\\x9b"),
    ("no-break space after the C1 controls", "\xa0", "\xa0"),
    ("letter", "é", "é"),
    ("byte that is no UTF-8", b"\xff", "\\xff"),
    ("cut character", b"\xe2\x82", "\\xe2\\x82"),
    ("overlong NUL", b"\xc0\x80", "\\xc0\\x80"),
    ("surrogate", b"\xed\xa0\x80", "\\xed\\xa0\\x80"),
    ("beyond U+10FFFF", b"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"),
]

# Per reader: its text, the keyword split where the piece goes, and the error
# text without the source name, "{}" standing for the piece as shown.
KEYWORD_READERS = {
    "domain": (LINE_DOMAIN, ":pre", "condition", "11:5: unknown action keyword ':pre{}condition'"),
    "problem": (LINE_PROBLEM, ":ob", "jects", "5:4: unknown problem section ':ob{}jects'"),
}


def read_pddl(reader, text_or_path, source=None):
    if reader == "domain":
        return duvur.PlanningDomain.from_file(text_or_path) if source is None else duvur.PlanningDomain.from_text(text_or_path, source)
    domain = duvur.PlanningDomain.from_text(LINE_DOMAIN)
    return duvur.LiftedPlanningTask.from_file(domain, text_or_path) if source is None else duvur.LiftedPlanningTask.from_text(domain, text_or_path, source)


@pytest.mark.parametrize("piece, shown", [case[1:] for case in KEYWORD_PIECES], ids=[case[0] for case in KEYWORD_PIECES])
@pytest.mark.parametrize("reader", KEYWORD_READERS)
def test_error_texts_show_input_bytes_whole_and_escaped(reader, piece, shown, tmp_path):
    text, head, tail, located_message = KEYWORD_READERS[reader]
    message = located_message.format(shown)
    raw_piece = piece if isinstance(piece, bytes) else piece.encode()
    path = tmp_path / f"{reader}.pddl"
    path.write_bytes(text.encode().replace((head + tail).encode(), head.encode() + raw_piece + tail.encode()))
    with pytest.raises(ValueError) as raised:
        read_pddl(reader, str(path))
    assert type(raised.value) is ValueError
    assert str(raised.value) == f"{path}:{message}"
    if isinstance(piece, str):
        with pytest.raises(ValueError) as raised:
            read_pddl(reader, text.replace(head + tail, head + piece + tail), "line.pddl")
        assert str(raised.value) == f"line.pddl:{message}"


def is_control(character):
    return ord(character) < 0x20 or 0x7F <= ord(character) <= 0x9F


def assert_read_or_refused_cleanly(read, source):
    try:
        read()
    except UnicodeEncodeError as error:
        assert error.reason == "surrogates not allowed"
    except ValueError as error:
        assert type(error) is ValueError
        message = str(error)
        assert re.match(rf"{re.escape(source)}:\d+:\d+: ", message), message
        assert not any(is_control(character) for character in message), message


def test_mutated_texts_read_or_fail_cleanly(tmp_path):
    """A fuzz run over mutated domain files and problem texts: each reads or raises a
    ValueError that points into the text and holds no control character (or, for a lone
    surrogate, UnicodeEncodeError); failed problem reads leave their domain as it was."""
    generator = random.Random(7)
    path = tmp_path / "domain.pddl"
    byte_pieces = [b"(", b")", b" ", b"\n", b":", b"?", b"-", b";", b"(and", b"\x00", b"\x1b", b"\x7f", b"\t", b"\xc2\x85", b"\xff", b"\xc0\x80", b"\xe2\x82"]
    for mutated in mutations(generator, [LINE_DOMAIN.encode()], byte_pieces, 300):
        path.write_bytes(mutated)
        assert_read_or_refused_cleanly(lambda: duvur.PlanningDomain.from_file(str(path)), str(path))
    domain = duvur.PlanningDomain.from_text(LINE_DOMAIN)
    pieces = ["(", ")", " ", "\n", ":", "?", "-", ";", "(not", "(at p0)", "\x00", "\x01", "\x1b", "\x7f", "\t", "\x85", "\x9b", "é", "\ud800"]
    for mutated in mutations(generator, [LINE_PROBLEM], pieces, 300):
        assert_read_or_refused_cleanly(lambda: duvur.LiftedPlanningTask.from_text(domain, mutated, "p.pddl"), "p.pddl")
    fresh_domain = duvur.PlanningDomain.from_text(LINE_DOMAIN)
    explored = Search(duvur.LiftedPlanningTask.from_text(domain, LINE_PROBLEM), "lifted").explore()
    assert explored == Search(duvur.LiftedPlanningTask.from_text(fresh_domain, LINE_PROBLEM), "lifted").explore()
