"""Input the reader refuses, each with its exception class and message: words
where a number is due, negative action costs, non-ASCII text, control
characters and bytes that are no UTF-8, characters that print as nothing,
time, unreadable paths, paths that are neither a str nor an os.PathLike, and
calls on instances that were never initialised; and a fuzz run over mutated
domains and problems."""

import errno
import random
import re

import duvur
import pytest
from fuzz_helpers import mutations
from invisible_characters import INVISIBLE_CHARACTERS, INVISIBLE_IDS, INVISIBLE_PIECES, escaped, format_characters_and_separators, shows_raw_invisible_character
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
    ("NUL in the path", lambda _: duvur.PlanningDomain.from_file("do\0main.pddl"), ValueError, "embedded null byte"),
    ("missing file by pathlib.Path", lambda tmp_path: duvur.PlanningDomain.from_file(tmp_path / "none.pddl"), FileNotFoundError, "none.pddl"),
    (
        "missing file by bytes",
        lambda _: duvur.PlanningDomain.from_file(b"no/such/domain.pddl"),
        FileNotFoundError,
        "No such file or directory: b'no/such/domain.pddl'",
    ),
    ("NUL in a path of bytes", lambda _: duvur.PlanningDomain.from_file(b"do\0main.pddl"), ValueError, "embedded null byte"),
    ("path of no path type", lambda _: duvur.PlanningDomain.from_file(3), TypeError, "Invoked with types: int"),
    (
        "problem path None",
        lambda _: duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_text(LINE_DOMAIN), None),
        TypeError,
        "path: str | bytes | os.PathLike",
    ),
    ("missing file by an __fspath__ of bytes", lambda _: duvur.PlanningDomain.from_file(BytesPath()), FileNotFoundError, "b'no/such/domain.pddl'"),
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


# Characters a name holds, which error texts quote as they are.
NAME_CHARACTERS = [
    ("letter", "é"),
    ("letter with umlaut", "ä"),
    ("CJK ideograph", "名"),
    ("four-byte character", "\U0001f600"),
]

# Per reader: its text, the keyword split where the piece goes, and the error
# text without the source name, "{}" standing for the piece.
KEYWORD_READERS = {
    "domain": (LINE_DOMAIN, ":pre", "condition", "11:5: unknown action keyword ':pre{}condition'"),
    "problem": (LINE_PROBLEM, ":ob", "jects", "5:4: unknown problem section ':ob{}jects'"),
}


def read_pddl(reader, text_or_path, source=None):
    if reader == "domain":
        return duvur.PlanningDomain.from_file(text_or_path) if source is None else duvur.PlanningDomain.from_text(text_or_path, source)
    domain = duvur.PlanningDomain.from_text(LINE_DOMAIN)
    return duvur.LiftedPlanningTask.from_file(domain, text_or_path) if source is None else duvur.LiftedPlanningTask.from_text(domain, text_or_path, source)


def assert_refused_from_file_and_text(reader, text, head, tail, piece, message, tmp_path):
    """The reader's text with `piece` (a str, or bytes that only a file holds) between
    `head` and `tail` raises exactly `message` after the source name, from a file and
    from a text."""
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


@pytest.mark.parametrize("piece", [case[1] for case in NAME_CHARACTERS], ids=[case[0] for case in NAME_CHARACTERS])
@pytest.mark.parametrize("reader", KEYWORD_READERS)
def test_error_texts_quote_the_characters_of_names_as_they_are(reader, piece, tmp_path):
    text, head, tail, located_message = KEYWORD_READERS[reader]
    assert_refused_from_file_and_text(reader, text, head, tail, piece, located_message.format(piece), tmp_path)


# Per reader: the text before and after the start of a name, and the line and column (in
# bytes) of that start.
NAME_STARTS = {
    "domain": ("(:types ", "place)", 5, 11),
    "problem": ("", "trap - place", 5, 25),
}


@pytest.mark.parametrize("piece, shown", [case[1:] for case in INVISIBLE_CHARACTERS], ids=INVISIBLE_IDS)
@pytest.mark.parametrize("reader", KEYWORD_READERS)
def test_error_texts_escape_characters_that_print_as_nothing(reader, piece, shown, tmp_path):
    """Inside a name, which holds it, at the start of one, which refuses it, and in the source
    name alike."""
    text, head, tail, located_message = KEYWORD_READERS[reader]
    assert_refused_from_file_and_text(reader, text, head, tail, piece, located_message.format(shown), tmp_path)
    head, tail, line, column = NAME_STARTS[reader]
    assert_refused_from_file_and_text(reader, text, head, tail, piece, f"{line}:{column}: unexpected character '{shown}'", tmp_path)
    with pytest.raises(ValueError) as raised:
        read_pddl(reader, "x", f"line{piece}.pddl")
    assert str(raised.value) == f"line{shown}.pddl:1:1: expected '(' but found 'x'"


def test_every_format_character_and_separator_is_escaped():
    characters = format_characters_and_separators()
    with pytest.raises(ValueError) as raised:
        duvur.PlanningDomain.from_text(LINE_DOMAIN.replace(":precondition", f":pre{characters}condition"), "d.pddl")
    assert str(raised.value) == f"d.pddl:11:5: unknown action keyword ':pre{escaped(characters)}condition'"


# What no name holds, as error texts show it: every byte of a control character,
# and the byte that starts no UTF-8 character. Pieces of bytes can only come
# from a file.
REFUSED_PIECES = [
    ("NUL", "\x00", "\\x00"),
    ("SOH", "\x01", "\\x01"),
    ("BEL", "\x07", "\\x07"),
    ("ESC", "\x1b", "\\x1b"),
    ("unit separator", "\x1f", "\\x1f"),
    ("DEL", "\x7f", "\\x7f"),
    ("C1 next line", "\x85", "\\xc2\\x85"),
    ("C1 control sequence introducer", "\x9b", "\\xc2\\x9b"),
    ("Latin-1 letter", b"\xe4", "\\xe4"),
    ("lone continuation byte", b"\x80", "\\x80"),
    ("byte that is no UTF-8", b"\xff", "\\xff"),
    ("cut character", b"\xe2\x82", "\\xe2"),
    ("overlong NUL", b"\xc0\x80", "\\xc0"),
    ("surrogate", b"\xed\xa0\x80", "\\xed"),
    ("beyond U+10FFFF", b"\xf4\x90\x80\x80", "\\xf4"),
]

# Where a piece goes in a name of each kind: the reader, the text before and
# after it, and the line and column (in bytes) where it then stands.
NAME_PLACES = [
    ("domain", "name start", "(:types ", "place)", 5, 11),
    ("domain", "inside a name", "(:types pla", "ce)", 5, 14),
    ("domain", "after a variable's '?'", "(?", "from - place ?to", 10, 19),
    ("domain", "inside a variable", "(?fr", "om - place ?to", 10, 21),
    ("domain", "inside a keyword", ":pre", "condition", 11, 9),
    ("problem", "inside a keyword", ":ob", "jects", 5, 7),
    ("problem", "name start", "", "trap - place", 5, 25),
    ("problem", "inside a name", "tr", "ap - place", 5, 27),
    ("problem", "name end", "(at p3", ")", 10, 16),
    ("problem", "after a number", "(road-cost p0 p1) 2", ")", 8, 32),
]


@pytest.mark.parametrize("piece, shown", [case[1:] for case in REFUSED_PIECES], ids=[case[0] for case in REFUSED_PIECES])
@pytest.mark.parametrize(
    "reader, head, tail, line, column", [place[:1] + place[2:] for place in NAME_PLACES], ids=[f"{place[0]} {place[1]}" for place in NAME_PLACES]
)
def test_a_name_refuses_control_characters_and_bytes_that_are_no_utf8(reader, head, tail, line, column, piece, shown, tmp_path):
    text = LINE_DOMAIN if reader == "domain" else LINE_PROBLEM
    assert (head + tail) in text
    assert_refused_from_file_and_text(reader, text, head, tail, piece, f"{line}:{column}: unexpected character '{shown}'", tmp_path)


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
        assert not shows_raw_invisible_character(message), message


def name_spans(text):
    """The (start, end) byte offsets of the names of a PDDL text given as bytes, those in
    comments left out."""
    spans = []
    offset = 0
    for line in text.split(b"\n"):
        code = line.split(b";")[0]
        spans += [(offset + name.start(), offset + name.end()) for name in re.finditer(rb"[^\s()]+", code)]
        offset += len(line) + 1
    return spans


def pieces_inside_names(generator, text, count):
    """`count` copies of `text` (bytes), each with a piece of REFUSED_PIECES somewhere in one
    of its names, from before its first character to after its last, with the error text
    (after the source name) that refuses it."""
    spans = name_spans(text)
    for _ in range(count):
        start, end = generator.choice(spans)
        position = generator.randint(start, end)
        _, piece, shown = generator.choice(REFUSED_PIECES)
        raw_piece = piece if isinstance(piece, bytes) else piece.encode()
        line = text.count(b"\n", 0, position) + 1
        column = position - (text.rfind(b"\n", 0, position) + 1) + 1
        yield text[:position] + raw_piece + text[position:], f"{line}:{column}: unexpected character '{shown}'"


def test_mutated_texts_read_or_fail_cleanly(tmp_path):
    """A fuzz run over mutated domain files and problem texts: each reads or raises a
    ValueError that points into the text and holds no control character nor one that prints as
    nothing as it is (or, for a lone surrogate, UnicodeEncodeError); one that holds a control character or a byte that is no
    UTF-8 inside a name is refused at that byte; failed problem reads leave their domain as it
    was."""
    generator = random.Random(7)
    path = tmp_path / "domain.pddl"
    byte_pieces = [b"(", b")", b" ", b"\n", b":", b"?", b"-", b";", b"(and", b"\x00", b"\x1b", b"\x7f", b"\t", b"\xc2\x85", b"\xff", b"\xc0\x80", b"\xe2\x82"]
    byte_pieces += [piece.encode() for piece in INVISIBLE_PIECES]
    for mutated in mutations(generator, [LINE_DOMAIN.encode(), b"\xef\xbb\xbf" + LINE_DOMAIN.encode()], byte_pieces, 300):
        path.write_bytes(mutated)
        assert_read_or_refused_cleanly(lambda: duvur.PlanningDomain.from_file(str(path)), str(path))
    domain = duvur.PlanningDomain.from_text(LINE_DOMAIN)
    pieces = ["(", ")", " ", "\n", ":", "?", "-", ";", "(not", "(at p0)", "\x00", "\x01", "\x1b", "\x7f", "\t", "\x85", "\x9b", "é", "\ud800"]
    pieces += INVISIBLE_PIECES
    for mutated in mutations(generator, [LINE_PROBLEM], pieces, 300):
        assert_read_or_refused_cleanly(lambda: duvur.LiftedPlanningTask.from_text(domain, mutated, "p.pddl"), "p.pddl")
    for reader, text in (("domain", LINE_DOMAIN), ("problem", LINE_PROBLEM)):
        for mutated, message in pieces_inside_names(generator, text.encode(), 200):
            path.write_bytes(mutated)
            with pytest.raises(ValueError) as raised:
                duvur.PlanningDomain.from_file(str(path)) if reader == "domain" else duvur.LiftedPlanningTask.from_file(domain, str(path))
            assert str(raised.value) == f"{path}:{message}"
    fresh_domain = duvur.PlanningDomain.from_text(LINE_DOMAIN)
    explored = Search(duvur.LiftedPlanningTask.from_text(domain, LINE_PROBLEM), "lifted").explore()
    assert explored == Search(duvur.LiftedPlanningTask.from_text(fresh_domain, LINE_PROBLEM), "lifted").explore()
