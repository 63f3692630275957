"""How every reader of the kr stand-in quotes names from the text in its messages: bytes that are no
valid UTF-8 as the printed form escapes them, characters that print as nothing as code points,
and long names cut with an ellipsis; that every
reader skips a byte-order mark before its text, and only there; and how every kr entry that
reads a text refuses one that is no valid Unicode."""

from types import SimpleNamespace

import dl_probes as probe
import duvur
import pytest
from classifier_helpers import EXAMPLE_CLASSIFIER, UnsPolicyTask
from dl_helpers import assert_located_error, base_repository, blocks_task, ext_repository, grammar_repository, uns_repository
from invisible_characters import INVISIBLE_CHARACTERS, INVISIBLE_IDS, VISIBLE_CHARACTERS, escaped, format_characters_and_separators
from module_helpers import XD, module, module_setting, program
from planning_helpers import PDDL
from sketch_helpers import D, sketch_setting
from vurevoz._vurevoz import kr


def parse_grammar(text, setting):
    repository, domain = setting
    return kr.dl.base.parse_grammar(f"((A ({text})))", domain, repository)


# Each reader with the repository it reads into; a grammar reads the constructor as the one
# alternative of a rule.
READERS = {
    "base": (probe.parse_base, base_repository),
    "ext": (probe.parse_ext, ext_repository),
    "uns": (probe.parse_uns, uns_repository),
    "grammar": (parse_grammar, grammar_repository),
}

LONG = "n" * 100_000
# Fewer characters than a message shows of a name.
EVERY_INVISIBLE = format_characters_and_separators()
CUT = "n" * 200 + "..."

# (constructor text, error class, message): names whose escapes decode to bytes that are no
# UTF-8 (a lone surrogate, a stray byte, a lead byte without its continuation), names too long
# to quote whole, and names and words that hold characters that print as nothing (escaped as
# code points) or that print (as they are).
MESSAGES = [
    (r'c_nominal "\ud800"', kr.UndefinedSymbolError, r"Undefined object '\xed\xa0\x80'."),
    (r'c_nominal "\xff"', kr.UndefinedSymbolError, r"Undefined object '\xff'."),
    (r'c_nominal "\xc3"', kr.UndefinedSymbolError, r"Undefined object '\xc3'."),
    (r'c_nominal "x\xc3\xa9y"', kr.UndefinedSymbolError, "Undefined object 'xéy'."),
    (r'c_atomic_state "\xff"', kr.UndefinedSymbolError, r"Undefined predicate '\xff'."),
    (f'c_nominal "{LONG}"', kr.UndefinedSymbolError, f"Undefined object '{CUT}'."),
    (f'c_nominal "{"é" * 300}"', kr.UndefinedSymbolError, f"Undefined object '{'é' * 200}...'."),
    (r'c_not "\xff"', kr.ParseError, r'Expected a concept, found "\xff".'),
    (f'c_not "{LONG}"', kr.ParseError, f'Expected a concept, found "{CUT}".'),
    (r'c_nominal "\é"', kr.ParseError, r"Bad escape '\é' in a quoted name."),
    (r'c_nominal "\xé"', kr.ParseError, r"Bad escape '\xé' in a quoted name."),
    (f"c_{LONG}", kr.ParseError, f"Unknown keyword '{('c_' + LONG)[:200]}...'."),
    *[(f'c_nominal "a{piece}"', kr.UndefinedSymbolError, f"Undefined object 'a{shown}'.") for _, piece, shown in INVISIBLE_CHARACTERS],
    *[(f'c_not "a{piece}"', kr.ParseError, f'Expected a concept, found "a{shown}".') for _, piece, shown in INVISIBLE_CHARACTERS],
    *[(f"c_a{piece}", kr.ParseError, f"Unknown keyword 'c_a{shown}'.") for _, piece, shown in INVISIBLE_CHARACTERS],
    *[(f'c_nominal "{piece}"', kr.UndefinedSymbolError, f"Undefined object '{piece}'.") for piece in VISIBLE_CHARACTERS],
    *[(f'c_not "{piece}"', kr.ParseError, f'Expected a concept, found "{piece}".') for piece in VISIBLE_CHARACTERS],
    # C1 controls, in a bare word as a quoted name shows them.
    *[(f'c_nominal "a{c}"', kr.UndefinedSymbolError, f"Undefined object 'a\\u{ord(c):04x}'.") for c in ("\x80", "\x85", "\x9b", "\x9f")],
    *[(f"c_a{c}", kr.ParseError, f"Unknown keyword 'c_a\\u{ord(c):04x}'.") for c in ("\x80", "\x85", "\x9b", "\x9f")],
    (f'c_nominal "{EVERY_INVISIBLE}"', kr.UndefinedSymbolError, f"Undefined object '{escaped(EVERY_INVISIBLE)}'."),
    (f'c_not "{EVERY_INVISIBLE}"', kr.ParseError, f'Expected a concept, found "{escaped(EVERY_INVISIBLE)}".'),
]


@pytest.mark.parametrize("reader", READERS)
@pytest.mark.parametrize(("text", "error", "message"), MESSAGES, ids=[ascii(text)[1:25] for text, _, _ in MESSAGES])
def test_names_are_quoted_as_valid_utf8_and_cut(reader, text, error, message):
    parse, make_repository = READERS[reader]
    full = f"({text})"
    assert_located_error(error, parse, full, make_repository())
    with pytest.raises(error) as caught:
        parse(full, make_repository())
    assert str(caught.value) == message


# (character, as error texts show it): characters that print although fmt takes them as not
# printable (new in Unicode 14, private use, unassigned), characters that print as nothing, and
# a C1 control; and the PDDL reader's error text of the name `a` + character in a problem's goal,
# which refuses the control itself, with its bytes escaped.
SHOWN_FORMS = [
    ("som sign, new in Unicode 14", "\u20c0", "\u20c0", "10:14: undefined object 'a\u20c0'"),
    ("Glagolitic letter, new in Unicode 14", "\u2c2f", "\u2c2f", "10:14: undefined object 'a\u2c2f'"),
    ("CJK ideograph, new in Unicode 14", "\u9ffd", "\u9ffd", "10:14: undefined object 'a\u9ffd'"),
    ("private use", "\ue000", "\ue000", "10:14: undefined object 'a\ue000'"),
    ("unassigned", "\u0378", "\u0378", "10:14: undefined object 'a\u0378'"),
    ("zero-width space", "\u200b", "\\u200b", "10:14: undefined object 'a\\u200b'"),
    ("no-break space", "\u00a0", "\\u00a0", "10:14: undefined object 'a\\u00a0'"),
    ("C1 next line", "\x85", "\\u0085", "10:15: unexpected character '\\xc2\\x85'"),
]
LINE_DOMAIN = (PDDL / "line" / "domain.pddl").read_text()
LINE_PROBLEM = (PDDL / "line" / "p1.pddl").read_text()


def kr_shown_forms(name, base, ext):
    """How the kr readers' error texts show `name`: quoted where a concept is due, as the name
    of a quoted object that is undefined, and as a bare word that names an undefined register;
    read into the repositories `base` and `ext`, which a failed read leaves as they were."""
    messages = []
    for parse, repository, text, error in [
        (probe.parse_base, base, f'(c_not "{name}")', kr.ParseError),
        (probe.parse_base, base, f'(c_nominal "{name}")', kr.UndefinedSymbolError),
        (probe.parse_ext, ext, f"(c_register {name})", kr.UndefinedSymbolError),
    ]:
        with pytest.raises(error) as caught:
            parse(text, repository)
        messages.append(str(caught.value))
    return messages


def pddl_goal_refusal(name, domain):
    with pytest.raises(ValueError) as caught:
        duvur.LiftedPlanningTask.from_text(domain, LINE_PROBLEM.replace("(:goal (at p3))", f"(:goal (at {name}))"), "p.pddl")
    return str(caught.value).removeprefix("p.pddl:")


@pytest.mark.parametrize(("piece", "shown", "pddl"), [case[1:] for case in SHOWN_FORMS], ids=[case[0] for case in SHOWN_FORMS])
def test_a_quoted_name_a_bare_word_and_a_pddl_name_show_a_character_alike(piece, shown, pddl):
    name = f"a{piece}"
    assert kr_shown_forms(name, base_repository(), ext_repository()) == [
        f'Expected a concept, found "a{shown}".',
        f"Undefined object 'a{shown}'.",
        f"Undefined concept register 'a{shown}'.",
    ]
    assert pddl_goal_refusal(name, duvur.PlanningDomain.from_text(LINE_DOMAIN)) == pddl


def test_every_code_point_past_ascii_shows_alike_in_a_quoted_name_a_bare_word_and_a_pddl_name():
    """Past the C1 controls, which the PDDL reader refuses: in names of as many characters as a
    message shows."""
    domain, base, ext = duvur.PlanningDomain.from_text(LINE_DOMAIN), base_repository(), ext_repository()
    characters = [chr(c) for c in range(0xA0, 0x110000) if not 0xD800 <= c <= 0xDFFF]
    for start in range(0, len(characters), 199):
        name = "a" + "".join(characters[start : start + 199])
        quoted, nominal, bare = kr_shown_forms(name, base, ext)
        shown = bare.removeprefix("Undefined concept register '").removesuffix("'.")
        assert (quoted, nominal) == (f'Expected a concept, found "{shown}".', f"Undefined object '{shown}'.")
        assert pddl_goal_refusal(name, domain) == f"10:14: undefined object '{shown}'"


def test_declaration_names_and_notes_are_quoted_the_same_way():
    with pytest.raises(kr.UndefinedSymbolError, match=r"^Undefined concept register '\\xff'\.$"):
        probe.parse_ext(r'(c_register "\xff")', ext_repository())
    repository, domain = grammar_repository()
    with pytest.raises(kr.UndefinedSymbolError) as caught:
        kr.dl.base.parse_grammar(f'(({LONG} (c_nominal "nobody")))', domain, repository)
    assert caught.value.diagnostic.notes[-1] == (f"while parsing rule {CUT}", (1, 2))


BYTE_ORDER_MARK = "\ufeff"


def text_languages():
    """Per text language of the kr stand-in: a reader of one text into one repository, and a
    valid text of it."""
    sketch_domain, sketch_repository = sketch_setting()
    module_domain, module_repository = module_setting()
    classifier_task = UnsPolicyTask()
    grammar, grammar_domain = grammar_repository()
    base, ext, uns = base_repository(), ext_repository(), uns_repository()
    return {
        "sketch": (lambda text: D.parse_sketch(text, sketch_domain, sketch_repository), D.SketchFactory.create_gripper_ferolt_et_al_aaai2021_description()),
        "module": (lambda text: XD.parse_module(text, module_domain, module_repository), module()),
        "modules": (lambda text: XD.parse_modules([text], module_domain, module_repository)[0], module()),
        "module program": (lambda text: XD.parse_module_program(text, module_domain, module_repository), program("m", module())),
        "classifier": (lambda text: kr.uns.dl.parse_classifier(text, classifier_task.domain, classifier_task.repository), EXAMPLE_CLASSIFIER),
        "grammar": (lambda text: kr.dl.base.parse_grammar(text, grammar_domain, grammar), "((A (c_top)) (B (c_not A)))"),
        "base constructor": (lambda text: probe.parse_base(text, base), "(c_not\n (c_top))"),
        "ext constructor": (lambda text: probe.parse_ext(text, ext), "(c_not\n (c_top))"),
        "uns constructor": (lambda text: probe.parse_uns(text, uns), "(c_not\n (c_top))"),
        "uns boolean": (kr.dl.uns.parse_boolean, "(b_not\n (b_const true))"),
        "uns numerical": (kr.dl.uns.parse_numerical, "(n_add\n (n_const 1) (n_const 2))"),
    }


def refusal(parse, text):
    """The message and location of the `kr.ParseError` that `parse(text)` raises."""
    with pytest.raises(kr.ParseError) as caught:
        parse(text)
    return str(caught.value), caught.value.diagnostic.location


@pytest.mark.parametrize("language", text_languages())
def test_a_byte_order_mark_before_a_text_is_skipped_and_nowhere_else(language):
    parse, text = text_languages()[language]
    assert parse(BYTE_ORDER_MARK + text) == parse(text)
    # What follows the mark stands where it would stand without it.
    cut = text.rstrip()[:-1]
    assert refusal(parse, BYTE_ORDER_MARK + cut) == refusal(parse, cut)
    # A second mark, or one inside the text, is a character like any other.
    message, location = refusal(parse, BYTE_ORDER_MARK * 2 + text)
    assert "\\ufeff" in message and location == (1, 1)
    message, location = refusal(parse, text[0] + BYTE_ORDER_MARK + text[1:])
    assert "\\ufeff" in message and location == (1, 2)


@pytest.mark.parametrize(("piece", "shown"), [case[1:] for case in INVISIBLE_CHARACTERS], ids=INVISIBLE_IDS)
@pytest.mark.parametrize("language", text_languages())
def test_every_language_escapes_characters_that_print_as_nothing(language, piece, shown):
    """In a bare word and in a quoted name that the text does not expect; characters that print
    stand as they are."""
    parse, text = text_languages()[language]
    for head, visible in (("", "ä"), ("x", "名")):
        message, _ = refusal(parse, text[0] + head + piece + text[1:])
        assert f"'{head}{shown}" in message and piece not in message, message
        message, _ = refusal(parse, f'{text[0]}"{head}{piece}{visible}"{text[1:]}')
        assert f'"{head}{shown}{visible}"' in message and piece not in message, message


@pytest.fixture
def blocks():
    """The blocks domain with its domain context, and a grammar repository with its domain view."""
    domain = blocks_task().domain
    grammar, domain_view = grammar_repository(domain)
    return SimpleNamespace(domain=domain, context=kr.DomainContext(domain), grammar=grammar, domain_view=domain_view)


# Every kr entry that reads a text, as a function of the text and the blocks setting.
TEXT_READERS = {
    "sketch": lambda text, b: kr.ps.base.dl.parse_sketch(text, b.domain, b.context.base_repository),
    "module": lambda text, b: kr.ps.ext.dl.parse_module(text, b.domain, b.context.ext_repository),
    "module program": lambda text, b: kr.ps.ext.dl.parse_module_program(text, b.domain, b.context.ext_repository),
    "modules": lambda text, b: kr.ps.ext.dl.parse_modules([kr.ps.ext.dl.ModuleFactory.create_empty_description(), text], b.domain, b.context.ext_repository),
    "classifier": lambda text, b: kr.uns.dl.parse_classifier(text, b.domain, b.context.uns_repository),
    "grammar": lambda text, b: kr.dl.base.parse_grammar(text, b.domain_view, b.grammar),
    "uns boolean": lambda text, _: kr.dl.uns.parse_boolean(text),
    "uns numerical": lambda text, _: kr.dl.uns.parse_numerical(text),
}


@pytest.mark.parametrize("reader", TEXT_READERS)
@pytest.mark.parametrize("surrogate", ["\ud800", "\udcff", "\udfff"])
def test_a_text_that_is_no_valid_unicode_raises_unicode_encode_error_with_its_position(reader, surrogate, blocks):
    """A lone surrogate has no UTF-8 form: the reader raises the interpreter's UnicodeEncodeError
    (a ValueError) where the conversion of the argument failed with a TypeError naming no cause."""
    with pytest.raises(UnicodeEncodeError) as raised:
        TEXT_READERS[reader](f"(x {surrogate} y)", blocks)
    assert (raised.value.start, raised.value.reason) == (3, "surrogates not allowed")
    assert isinstance(raised.value, ValueError) and "in position 3: surrogates not allowed" in str(raised.value)
