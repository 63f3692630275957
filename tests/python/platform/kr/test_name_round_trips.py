"""Names through every text language of the kr stand-in: whatever bytes a name holds, the printed
text reads back as the same records, a name that reads as one bare word prints bare, and names
that are no UTF-8 are refused where they are read."""

import random

import dl_probes as probe
import duvur
import pytest
from classifier_helpers import CARRY, FREE, UnsPolicyTask
from dl_helpers import declare, ext_repository, grammar_repository
from fuzz_helpers import mutations
from invisible_characters import INVISIBLE_PIECES, shows_raw_invisible_character
from module_helpers import HOLD, XD, call_body, do_body, feature, group, load_body, module, module_setting
from module_helpers import fresh_repository as fresh_module_repository
from sketch_helpers import D, sketch_setting
from sketch_helpers import fresh_repository as fresh_sketch_repository
from vurevoz._vurevoz import kr

# Names that no bare word holds, names a bare word holds that look like something else, and
# characters that the quoted form must escape unambiguously.
TABLE = [
    "plain",
    "a b",
    "t u",
    "",
    "(",
    ")",
    ":k",
    ":",
    "x;y",
    ";",
    '"',
    'say "hi"',
    "back\\slash",
    "\\",
    '\\"',
    "line\nbreak",
    "tab\tbed",
    "cr\r",
    "form\ffeed",
    "x\x01y",
    "\x7f",
    "é",
    "naïve über",
    "\u0085",
    "soft\u00adhyphen",
    "\u2028",
    "\U0001f600",
    "5",
    "-1",
    "true",
    "or",
    "not",
    "c_top",
    "<invalid>",
    "<invalid>x",
]

PIECES = ["a", "Z", " ", "(", ")", ";", ":", '"', "\\", "\n", "\t", "é", "\u0085", "\U0001f600", "0", "<invalid>", "or", "\\x41"]


def random_names(seed, count):
    generator = random.Random(seed)
    return ["".join(generator.choice(PIECES) for _ in range(generator.randint(1, 5))) for _ in range(count)]


NAMES = list(dict.fromkeys(TABLE + random_names(7, 40)))
# Each name with a partner, so that two different names stand where a text needs two.
PAIRS = [(name, NAMES[(i + 1) % len(NAMES)]) for i, name in enumerate(NAMES)]
IDS = [repr(name)[1:-1][:20] or "empty" for name in NAMES]

ESCAPES = {'"': '\\"', "\\": "\\\\", "\n": "\\n", "\r": "\\r", "\t": "\\t"}


def quoted(name):
    """`name` as a quoted name, other characters that are not printable as code point escapes."""
    return '"' + "".join(ESCAPES.get(c, c if c.isprintable() else f"\\U{ord(c):08x}") for c in name) + '"'


def fresh_classifier_repository(planning_domain):
    return kr.uns.RepositoryFactory().create(kr.dl.uns.ConstructorRepositoryFactory().create(planning_domain))


def check_round_trip(parse, text, fresh):
    """`text` parses; its printed form parses back to the same record in the same repository and
    prints the same text from a fresh one. Returns the record and its printed form."""
    parsed = parse(text)
    printed = str(parsed)
    assert parse(printed) == parsed, printed
    assert str(fresh(printed)) == printed
    return parsed, printed


def module_text(name, other):
    n, o = quoted(name), quoted(other)
    return module(
        symbol=n,
        arguments=f"(:concept {n})",
        registers=f"(:concept {o})",
        entry=n,
        memory=f"{n} {o}",
        features=" ".join([feature("boolean", n, HOLD), feature("concept", o, f"(c_argument {n})"), feature("concept", "creg", f"(c_register {o})")]),
        rules=group(
            n,
            load_body(f"(positive {n})", f"(:concept {o})", f"(:register (:concept {o}))", f"(:effects (negative {n}))"),
            do_body(f"(negative {n})", '"pick-up"', o, f"(unchanged {n})"),
            call_body(f"(positive {n})", n, o),
            source=n,
            target=o,
        ),
    )


@pytest.mark.parametrize(("name", "other"), PAIRS, ids=IDS)
def test_modules_read_back_whatever_their_names(name, other):
    planning_domain, repository = module_setting()
    parsed, printed = check_round_trip(
        lambda text: XD.parse_module(text, planning_domain, repository),
        module_text(name, other),
        lambda text: XD.parse_module(text, planning_domain, fresh_module_repository(planning_domain)),
    )
    assert parsed.get_name() == name
    assert [state.get_name() for state in parsed.get_memory_states()] == [name, other]
    assert [argument.get_name() for argument in parsed.get_concept_arguments()] == [name]
    assert [register.get_name() for register in parsed.get_concept_registers()] == [other]
    assert [feature.get_symbol() for feature in parsed.get_concept_features()] == [other, "creg"]
    assert [variant.get_symbol() for variant in parsed.get_memory_transitions()[0]] == [name] * 3


@pytest.mark.parametrize(("name", "other"), PAIRS, ids=IDS)
def test_programs_read_back_whatever_their_names(name, other):
    planning_domain, repository = module_setting()
    text = f"(:program (:entry {quoted(name)}) {module_text(name, other)} {module_text(other, name)})"
    parsed, _ = check_round_trip(
        lambda text: XD.parse_module_program(text, planning_domain, repository),
        text,
        lambda text: XD.parse_module_program(text, planning_domain, fresh_module_repository(planning_domain)),
    )
    assert [m.get_name() for m in parsed.get_modules()] == [name, other]


@pytest.mark.parametrize(("name", "other"), PAIRS, ids=IDS)
def test_sketches_read_back_whatever_their_symbols(name, other):
    planning_domain, repository = sketch_setting()
    n, o = quoted(name), quoted(other)
    text = (
        f'(:sketch (:features (:boolean (:symbol {n}) (:expression (b_nonempty (r_atomic_state "carry"))))'
        f' (:numerical (:symbol {o}) (:expression (n_count (c_atomic_state "free")))))'
        f" (:rules (:rule (:symbol {n}) (:expression (:conditions (positive {n}) (greater_zero {o})) (:effects (negative {n}) (decreases {o}))))))"
    )
    parsed, _ = check_round_trip(
        lambda text: D.parse_sketch(text, planning_domain, repository),
        text,
        lambda text: D.parse_sketch(text, planning_domain, fresh_sketch_repository(planning_domain)),
    )
    assert [f.get_symbol() for f in parsed.get_boolean_features() + parsed.get_numerical_features()] == [name, other]
    assert [r.get_symbol() for r in parsed.get_rules()] == [name]


@pytest.mark.parametrize(("name", "other"), PAIRS, ids=IDS)
def test_classifiers_read_back_whatever_their_symbols(name, other):
    task = UnsPolicyTask()
    n, o = quoted(name), quoted(other)
    text = (
        f"(:classifier (:symbol {n}) (:features (:boolean (:symbol {n}) (:expression {CARRY})) (:boolean (:symbol {o}) (:expression {FREE})))"
        f" (:expression (or (and {n} (not {o})) (and {o}))))"
    )
    parsed, _ = check_round_trip(
        lambda text: kr.uns.dl.parse_classifier(text, task.domain, task.repository),
        text,
        lambda text: kr.uns.dl.parse_classifier(text, task.domain, fresh_classifier_repository(task.domain)),
    )
    assert parsed.get_symbol() == name
    assert [[(literal.get_feature().get_symbol(), literal.get_polarity()) for literal in clause.get_literals()] for clause in parsed.get_clauses()] == [
        [(name, True), (other, False)],
        [(other, True)],
    ]


def declared(name, other):
    repository = ext_repository()
    declare(repository, "ConceptRegister", name)
    declare(repository, "RoleArgument", other)
    return repository


@pytest.mark.parametrize(("name", "other"), PAIRS, ids=IDS)
def test_ext_constructors_read_back_whatever_their_declaration_names(name, other):
    repository = declared(name, other)
    text = f"(c_and (c_register {quoted(name)}) (c_some (r_argument {quoted(other)}) (c_top)))"
    check_round_trip(lambda text: probe.parse_ext(text, repository), text, lambda text: probe.parse_ext(text, declared(name, other)))


# Planning symbols with names a PDDL reader takes, as the constructor texts quote them: quotes,
# backslashes and characters that are not printable, among them code points below 0x100, which
# are written as code points, not as bytes.
ODD_SYMBOLS = {
    'q"uote': '"q\\"uote"',
    "back\\slash": '"back\\\\slash"',
    "co:lon": '"co:lon"',
    "caf\u00e9": '"caf\u00e9"',
    "nbsp\u00a0": '"nbsp\\u00a0"',
    "shy\u00ad": '"shy\\u00ad"',
    "ls\u2028": '"ls\\u2028"',
    "k<invalid>": '"k<invalid>"',
}
ODD_DOMAIN = (
    "(define (domain odd) (:predicates "
    + " ".join(f"({name} ?x)" for name in ODD_SYMBOLS)
    + ") (:action a :parameters (?x) :precondition (and) :effect (and)))"
)
ODD_PROBLEM = "(define (problem p) (:domain odd) (:objects " + " ".join(f"o{name}" for name in ODD_SYMBOLS) + ") (:init) (:goal (and)))"


def odd_domain():
    return duvur.LiftedPlanningTask.from_text(duvur.PlanningDomain.from_text(ODD_DOMAIN), ODD_PROBLEM).domain


@pytest.mark.parametrize(("name", "printed_name"), ODD_SYMBOLS.items())
def test_constructors_read_back_whatever_their_planning_symbols(name, printed_name):
    planning_domain = odd_domain()
    repository = kr.dl.base.semantics.ConstructorRepositoryFactory().create(planning_domain)
    text = f"(c_and (c_atomic_state {quoted(name)}) (c_one_of {quoted('o' + name)} {quoted('o' + name)}))"
    _, printed = check_round_trip(
        lambda text: probe.parse_base(text, repository),
        text,
        lambda text: probe.parse_base(text, kr.dl.base.semantics.ConstructorRepositoryFactory().create(planning_domain)),
    )
    assert printed.startswith(f"(c_and (c_atomic_state {printed_name}) (c_one_of ")


def test_quoted_names_escape_as_the_debug_form_and_read_back_unambiguously():
    repository = declared("", "x")
    for name, text in [
        ("t u", '"t u"'),
        ("", '""'),
        ('a"b\\c\n\t\r', '"a\\"b\\\\c\\n\\t\\r"'),
        ("a \x01\x7f", '"a \\x01\\x7f"'),
        ("é \U0001f600", '"é \U0001f600"'),
        ("a \u0085\u00ad", '"a \\u0085\\u00ad"'),
        ("a \u2028", '"a \\u2028"'),
        # Printable to fmt: printed as they are, though error texts escape them.
        ("a \u034f\ufe0f\U000e0100", '"a \u034f\ufe0f\U000e0100"'),
        (":k", '":k"'),
        ("<invalid>", '"<invalid>"'),
        ("x;y", '"x;y"'),
    ]:
        declare(repository, "ConceptRegister", name)
        assert str(probe.parse_ext(f"(c_register {quoted(name)})", repository)) == f"(c_register {text})"
    for bare in [":", "5", "true", "or", "x\\y", "é", "\x01\x7f", "\u0085", "<invalid>x", "x:k"]:
        declare(repository, "ConceptRegister", bare)
        assert str(probe.parse_ext(f"(c_register {quoted(bare)})", repository)) == f"(c_register {bare})"


def reads_as_non_terminal(name):
    """Whether `name` written bare reads as one non-terminal: a bare word that is no keyword."""
    bare = name and not any(c in name for c in ' \t\n\r\f\v()";') and not (len(name) > 1 and name.startswith(":"))
    return bool(bare) and name not in ("<invalid>", "or", "c_top")


@pytest.mark.parametrize("name", NAMES, ids=IDS)
def test_grammars_read_back_whatever_they_accept(name):
    """Non-terminals are bare words that are no keywords: a text that writes another name bare is
    refused or reads as other names, and whatever is read prints as a text that reads back."""
    planning_domain = odd_domain()
    repository, domain = grammar_repository(planning_domain)
    predicates = " or ".join(f"c_atomic_state {quoted(symbol)}" for symbol in ODD_SYMBOLS)
    text = f"(({name} ({predicates} or (c_not {name}))))"
    try:
        kr.dl.base.parse_grammar(text, domain, repository)
    except kr.SemanticError:
        assert not reads_as_non_terminal(name)
        return
    _, printed = check_round_trip(
        lambda text: kr.dl.base.parse_grammar(text, domain, repository),
        text,
        lambda text: kr.dl.base.parse_grammar(text, domain, grammar_repository(planning_domain)[0]),
    )
    if reads_as_non_terminal(name):
        first = next(iter(ODD_SYMBOLS.values()))
        assert printed.startswith(f"(\n    ({name} (c_atomic_state {first} or ")


def test_module_names_print_bare_unless_a_bare_word_cannot_hold_them():
    planning_domain, repository = module_setting()
    text = module(symbol='"a b"', arguments='(:concept "")', registers="(:concept r)", entry="s", memory='s "t u" ":k" "x;y" "("', features="", rules="")
    printed = str(XD.parse_module(text, planning_domain, repository))
    lines = [line.strip() for line in printed.splitlines()]
    assert lines[1:6] == ['(:symbol "a b")', "(:arguments (:concept ))", "(:registers (:concept r))", "(:entry s)", '(:memory s "t u" ":k" "x;y" "(")']
    assert [s.get_name() for s in XD.parse_module(printed, planning_domain, repository).get_memory_states()] == ["s", "t u", ":k", "x;y", "("]


NOT_UTF8 = [(r'"\xff"', r'"\xff"'), (r'"\xc3"', r'"\xc3"'), (r'"\ud800"', r'"\xed\xa0\x80"'), (r'"a\xc3\x28"', r'"a\xc3("')]


@pytest.mark.parametrize(("name", "shown"), NOT_UTF8)
def test_names_that_are_no_utf8_are_refused_where_they_are_read(name, shown):
    planning_domain, repository = module_setting()
    sketch_domain, sketch_repository = sketch_setting()
    task = UnsPolicyTask()
    parses = [
        (XD.parse_module, module(memory=f"s0 s1 {name}"), planning_domain, repository),
        (XD.parse_module_program, f"(:program (:entry {name}) {module()})", planning_domain, repository),
        (lambda text, d, r: XD.parse_modules([module(), text], d, r), module(symbol=name), planning_domain, repository),
        (D.parse_sketch, f"(:sketch (:features) (:rules (:rule (:symbol {name}) (:expression (:conditions) (:effects)))))", sketch_domain, sketch_repository),
        (kr.uns.dl.parse_classifier, f"(:classifier (:symbol {name}) (:features) (:expression (or)))", task.domain, task.repository),
    ]
    for parse, text, domain, repository in parses:
        with pytest.raises(kr.ParseError) as caught:
            parse(text, domain, repository)
        assert str(caught.value) == f"Name {shown} is not valid UTF-8."
        offset = text.index(name)
        assert caught.value.diagnostic.location == (1, offset + 1)


def module_fingerprint(parsed):
    features = parsed.get_concept_features() + parsed.get_boolean_features()
    return (parsed.get_index().value(), [s.get_index().value() for s in parsed.get_memory_states()], [f.get_index().value() for f in features])


def sketch_fingerprint(parsed):
    features = parsed.get_boolean_features() + parsed.get_numerical_features()
    return (parsed.get_index().value(), [f.get_index().value() for f in features], [r.get_index().value() for r in parsed.get_rules()])


def classifier_fingerprint(parsed):
    return (parsed.get_index().value(), [f.get_index().value() for f in parsed.get_features()], [c.get_index().value() for c in parsed.get_clauses()])


def grammar_fingerprint(parsed):
    return parsed.get_index().value()


def fuzz_languages():
    """Per language: a parser into a repository, fresh repositories, the printed texts of odd names
    to mutate, and the fingerprint of a record whose indices show anything interned before it."""
    planning_domain, repository = module_setting()
    sketch_domain, sketch_repository = sketch_setting()
    task = UnsPolicyTask()
    grammar_domain = odd_domain()
    grammar, domain_view = grammar_repository(grammar_domain)
    pairs = PAIRS[:12]
    symbols = list(ODD_SYMBOLS)
    return [
        (
            lambda text, r: kr.dl.base.parse_grammar(text, domain_view, r),
            lambda: grammar_repository(grammar_domain)[0],
            [
                str(kr.dl.base.parse_grammar(f"((A (c_atomic_state {quoted(p)} or c_one_of {quoted('o' + q)} or B)) (B (c_not A)))", domain_view, grammar))
                for p, q in zip(symbols, symbols[1:] + symbols[:1])
            ],
            grammar_fingerprint,
        ),
        (
            lambda text, r: XD.parse_module(text, planning_domain, r),
            lambda: fresh_module_repository(planning_domain),
            [str(XD.parse_module(module_text(n, o), planning_domain, repository)) for n, o in pairs],
            module_fingerprint,
        ),
        (
            lambda text, r: D.parse_sketch(text, sketch_domain, r),
            lambda: fresh_sketch_repository(sketch_domain),
            [
                str(
                    D.parse_sketch(
                        f'(:sketch (:features (:boolean (:symbol {quoted(n)}) (:expression (b_nonempty (r_atomic_state "carry"))))) (:rules (:rule (:symbol {quoted(o)}) (:expression (:conditions (positive {quoted(n)})) (:effects (negative {quoted(n)}))))))',
                        sketch_domain,
                        sketch_repository,
                    )
                )
                for n, o in pairs
            ],
            sketch_fingerprint,
        ),
        (
            lambda text, r: kr.uns.dl.parse_classifier(text, task.domain, r),
            lambda: fresh_classifier_repository(task.domain),
            [
                str(
                    kr.uns.dl.parse_classifier(
                        f"(:classifier (:symbol {quoted(o)}) (:features (:boolean (:symbol {quoted(n)}) (:expression {CARRY}))) (:expression (or (and (not {quoted(n)})))))",
                        task.domain,
                        task.repository,
                    )
                )
                for n, o in pairs
            ],
            classifier_fingerprint,
        ),
    ]


def test_mutated_texts_with_quoted_names_parse_or_fail_cleanly():
    """A fuzz run over mutations of printed texts full of quoted names: each parses or raises a
    `kr.SemanticError` whose message shows no character that prints as nothing as it is (or
    UnicodeEncodeError for a lone surrogate), and the failing ones intern nothing."""
    generator = random.Random(61)
    pieces = [
        '"',
        "\\",
        '"a b"',
        r'"\xff"',
        r'"\u0085"',
        r"\x",
        r"\u00",
        r"\U0011ffff",
        ";",
        "(",
        ")",
        " ",
        ":",
        "\n",
        "é",
        "\x00",
        "<invalid>",
        "\ufeff",
        "\udcff",
        *INVISIBLE_PIECES,
        *(f'"{piece}"' for piece in INVISIBLE_PIECES),
    ]
    for parse, fresh, texts, fingerprint in fuzz_languages():
        scratch, failures = fresh(), fresh()
        for mutated in mutations(generator, texts, pieces, 300):
            try:
                parse(mutated, scratch)
            except (kr.SemanticError, UnicodeEncodeError) as error:
                assert isinstance(error, UnicodeEncodeError) or not shows_raw_invisible_character(str(error)), str(error)
                with pytest.raises(type(error)):
                    parse(mutated, failures)
        assert fingerprint(parse(texts[0], failures)) == fingerprint(parse(texts[0], fresh()))
