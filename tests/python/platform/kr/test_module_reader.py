"""The kr stand-in's module and module-program parsers: the description language, round trips, errors and a fuzz run."""

import random

import pytest
from fuzz_helpers import mutations
from invisible_characters import INVISIBLE_PIECES, shows_raw_invisible_character
from module_helpers import (
    FEATURES,
    HOLD,
    XD,
    call_body,
    do_body,
    feature,
    fresh_repository,
    group,
    load_body,
    module,
    module_setting,
    program,
)
from vurevoz._vurevoz import kr

EVERY = module(
    symbol="every",
    arguments="(:concept x) (:role rr) (:boolean bb) (:numerical nn) (:concept x2)",
    registers="(:concept r) (:role q) (:concept r2)",
    memory="s0 s1 s2",
    features=" ".join(
        [
            FEATURES,
            feature("concept", "creg", "(c_register r)"),
            feature("concept", "cx2", "(c_argument x2)"),
            feature("role", "rarg", "(r_argument rr)"),
            feature("role", "rreg", "(r_register q)"),
            feature("boolean", "barg", "(b_argument bb)"),
            feature("numerical", "narg", "(n_argument nn)"),
        ]
    ),
    rules=" ".join(
        [
            group(
                "loads",
                load_body("(positive b) (negative barg) (equal_zero n) (greater_zero narg)"),
                load_body(
                    "",
                    "(:role on)",
                    "(:register (:role q))",
                    "(:effects (positive b) (negative barg) (unchanged b) (increases n) (decreases narg) (unchanged n))",
                ),
            ),
            group(
                "chooses",
                load_body("", "(:concept creg)", "(:register (:concept r2))", keyword="choose"),
                load_body("(positive b)", "(:role rarg)", "(:register (:role q))", "(:effects (negative b))", keyword="choose"),
                source="s1",
                target="s2",
            ),
            group(
                "acts",
                "(:sketch (:conditions) (:effects))",
                do_body("(greater_zero n)", '"stack"', "cx cx2", "(increases n)"),
                call_body("(negative b)", "other", "cx on b n cx rreg"),
                source="s2",
                target="s0",
            ),
        ]
    ),
)

# Quoted names anywhere a name goes, action names written with every escape that names an action of the domain.
QUOTED = module(
    symbol='"quoted-module"',
    arguments='(:concept "x")',
    entry='"s0"',
    memory='s0 "s1"',
    rules=group(
        '"escapes"',
        do_body('(positive "b")', r'"\x70ick-up"', '"cx"'),
        do_body("", r'"\u0070ut-down"', "cx", '(negative "b")'),
        do_body("", r'"\U00000073tack"', "cx cx"),
        do_body("", r'"un\x73t\x61ck"', "cx cx"),
        target='"s1"',
    ),
)

# Empty lists and empty names: the printer writes "(:symbol )" and "(positive )".
EMPTY_NAMES = module(
    symbol="",
    arguments="",
    registers="",
    memory="s0",
    features=feature("boolean", "", HOLD),
    rules=group("", "(:sketch (:conditions (positive )) (:effects (negative )))", call_body(callee=""), target="s0"),
)

# Comments and layout of no meaning.
LAYOUT = (
    "; a module\n(:module(:symbol m)(:arguments(:concept x))(:registers (:concept\tr))\n(:entry s0) (:memory s0\n s1) ; two states\n"
    f"(:features {FEATURES})(:rules{group('g', load_body('(positive b)'), do_body())}))"
)

PROGRAM = program(
    "main",
    module("main", rules=group("g", call_body("", "helper", "cx"))),
    module("helper", rules=group("h", do_body("(negative b)"), load_body("", effects="(:effects (positive b))"))),
    module("unused", arguments="", registers="", memory="s0", features="", rules=""),
)


def helper(arguments=""):
    """A module "helper" that declares `arguments` and has no rules."""
    return module("helper", arguments=arguments, registers="", memory="s0", features="", rules="")


def calling(call, *modules):
    """The modules of a program: the entry module m, whose one rule is `call`, then `modules`."""
    return [module(rules=group("g", call)), *modules]


# A call passes the arguments of each category in order, the categories in any order among them.
INTERLEAVED = program("m", *calling(call_body("", "helper", "b cx n"), helper("(:numerical k) (:concept x) (:boolean f)")))

ROUND_TRIPS = [EVERY, QUOTED, EMPTY_NAMES, LAYOUT, PROGRAM, INTERLEAVED, XD.ModuleFactory.create_vashe_et_al_icaps2024_program_description()]


def parser(text):
    return XD.parse_module_program if text.lstrip(" ;\n").startswith("(:program") else XD.parse_module


@pytest.mark.parametrize("text", ROUND_TRIPS)
def test_texts_read_back_from_their_printed_form(text):
    planning_domain, repository = module_setting()
    parse = parser(text)
    parsed = parse(text, planning_domain, repository)
    printed = str(parsed)
    assert parse(printed, planning_domain, repository) == parsed
    assert str(parse(printed, planning_domain, fresh_repository(planning_domain))) == printed


def test_parsed_modules_keep_declaration_and_group_order():
    planning_domain, repository = module_setting()
    parsed = XD.parse_module(EVERY, planning_domain, repository)
    assert [(a.get_name(), a.get_identifier().value()) for a in parsed.get_concept_arguments()] == [("x", 0), ("x2", 1)]
    assert [(r.get_name(), r.get_identifier().value()) for r in parsed.get_concept_registers()] == [("r", 0), ("r2", 1)]
    assert [[(v.get_symbol(), type(v.get_variant()).__name__) for v in g] for g in parsed.get_memory_transitions()] == [
        [("loads", "ConceptLoadRule"), ("loads", "RoleLoadRule")],
        [("chooses", "ConceptChooseRule"), ("chooses", "RoleChooseRule")],
        [("acts", "SketchRule"), ("acts", "DoRule"), ("acts", "CallRule")],
    ]
    quoted = XD.parse_module(QUOTED, planning_domain, repository)
    assert [v.get_variant().get_action_name() for v in quoted.get_memory_transitions()[0]] == ["pick-up", "put-down", "stack", "unstack"]
    assert quoted.get_name() == "quoted-module"


def fingerprint(planning_domain, repository):
    """The indices that a fixed module takes in `repository`: equal only when nothing was interned before."""
    parsed = XD.parse_module(EVERY, planning_domain, repository)
    features = parsed.get_concept_features() + parsed.get_role_features() + parsed.get_boolean_features() + parsed.get_numerical_features()
    declarations = parsed.get_concept_arguments() + parsed.get_role_arguments() + parsed.get_concept_registers() + parsed.get_role_registers()
    return (
        parsed.get_index().value(),
        parsed.get_symbol().get_index().value(),
        [(f.get_index().value(), f.get_expression().get_index().value()) for f in features],
        [d.get_index().value() for d in declarations],
        [s.get_index().value() for s in parsed.get_memory_states()],
        [[(v.get_index().value(), v.get_variant().get_index().value()) for v in g] for g in parsed.get_memory_transitions()],
    )


def located(text, token, last=False):
    """The 1-based (line, column) of the first (or last) occurrence of `token` in `text`; of the
    character after it when `token` ends with "|"; of the `token[1]`-th occurrence of `token[0]`
    for a pair."""
    if isinstance(token, tuple):
        offset = -1
        for _ in range(token[1]):
            offset = text.index(token[0], offset + 1)
    else:
        offset = text.rindex(token.rstrip("|")) if last else text.index(token.rstrip("|"))
        offset += len(token) - 1 if token.endswith("|") else 0
    return text.count("\n", 0, offset) + 1, offset - (text.rfind("\n", 0, offset) + 1) + 1


FOUR = "(:concept r0) (:concept r1) (:concept r2) (:concept r3)"

# (text, class, the offending token, whether it is the token's last occurrence)
MALFORMED = [
    (module()[:-1], kr.ParseError, "(:module", False),
    (module() + ")", kr.ParseError, ")", True),
    (module().replace("(:memory", "(:memories"), kr.ParseError, ":memories", False),
    (
        module().replace("(:arguments (:concept x)) (:registers (:concept r))", "(:registers (:concept r)) (:arguments (:concept x))"),
        kr.ParseError,
        ":registers",
        False,
    ),
    (module(rules=group("g", load_body("(maybe b)"))), kr.ParseError, "maybe", False),
    (module(rules=group("g", do_body(action="pick-up"))), kr.ParseError, "pick-up", False),
    (module(rules="(:rule (:symbol g) (:expression (:source-memory s0) (:target-memory s1)))"), kr.ParseError, "(:target-memory s1)|", False),
    (module(entry="<invalid>"), kr.ParseError, "<invalid>", False),
    (module(memory=r's0 s1 "\xff"'), kr.ParseError, r'"\xff"', False),
    (module(symbol=r'"\xc3"'), kr.ParseError, r'"\xc3"', False),
    (module(arguments=r'(:concept "x\ud800")'), kr.ParseError, r'"x\ud800"', False),
    (module(features=FEATURES + " " + feature("boolean", r'"\xe9"', HOLD)), kr.ParseError, r'"\xe9"', False),
    (program(r'"\xff"', module()), kr.ParseError, r'"\xff"', False),
    (module(features=feature("concept", "deep", "(c_not " * 10000 + "(c_top)" + ")" * 10000)), kr.ParseError, ("(c_not", 513), False),
    (module(rules=group("g", load_body("(positive nosuch)"))), kr.UndefinedSymbolError, "nosuch", False),
    (module(rules=group("g", load_body(), source="s9")), kr.UndefinedSymbolError, "s9", False),
    (module(rules=group("g", do_body(action='"fly"'))), kr.UndefinedSymbolError, '"fly"', False),
    (module(rules=group("g", load_body(register="(:register (:concept nosuch))"))), kr.UndefinedSymbolError, "nosuch", False),
    (module(features=feature("boolean", "f", '(b_nonempty (c_atomic_state "nosuch"))')), kr.UndefinedSymbolError, '"nosuch"', False),
    (program("absent", module()), kr.UndefinedSymbolError, "absent", False),
    (module(features=FEATURES + " " + feature("boolean", "cx", HOLD)), kr.DuplicateDefinitionError, "cx", True),
    (module(memory="s0 s1 s0"), kr.DuplicateDefinitionError, "s0)", True),
    (module(arguments="(:concept x) (:concept y) (:role y) (:concept y)"), kr.DuplicateDefinitionError, "y)", True),
    (program("m", module(), module()), kr.DuplicateDefinitionError, "m)", True),
    (module(rules=group("g", load_body("", effects="(:effects (increases b))"))), kr.InvalidExpressionError, "b))", True),
    (module(rules=group("g", load_body("(positive n)"))), kr.InvalidExpressionError, "n)", True),
    (module(registers=FOUR + " (:concept r4) (:role q)"), kr.InvalidExpressionError, "r4", False),
    (module(registers="(:boolean z)"), kr.InvalidExpressionError, "z", False),
    (module(entry="s7"), kr.InvalidExpressionError, "s7", False),
    (module(rules=group("g", load_body(feature_line="(:concept on)"))), kr.InvalidExpressionError, "on)", True),
    (module(registers="(:concept r) (:role q)", rules=group("g", load_body(register="(:register (:role q))"))), kr.InvalidExpressionError, "q)", True),
    (module(rules=group("g", do_body(arguments="b"))), kr.InvalidExpressionError, "b)", True),
    (module(features=feature("boolean", "f", '(n_count (c_atomic_state "clear"))')), kr.InvalidExpressionError, "(n_count", False),
    (module(rules=group("g", do_body(action='"stack"'))), kr.ArityMismatchError, '"stack"', False),
    (module(features=feature("concept", "c", '(c_atomic_state "on")')), kr.ArityMismatchError, '"on"', False),
]


@pytest.mark.parametrize(("text", "error", "token", "last"), MALFORMED, ids=[f"{error.__name__}-{i}" for i, (_, error, _, _) in enumerate(MALFORMED)])
def test_malformed_texts_raise_located_errors_and_intern_nothing(text, error, token, last):
    planning_domain, repository = module_setting()
    with pytest.raises(error) as caught:
        parser(text)(text, planning_domain, repository)
    assert isinstance(caught.value, kr.SemanticError)
    diagnostic = caught.value.diagnostic
    assert diagnostic.message == str(caught.value)
    assert diagnostic.location == located(text, token, last)
    assert fingerprint(planning_domain, repository) == fingerprint(*module_setting())


# The modules of the program m of calls that cannot run in it: (modules, class, message, the offending
# token, whether it is the token's last occurrence).
REFUSED_CALLS = {
    "unknown callee": (
        calling(call_body("", "helpr", "cx"), helper("(:concept x)")),
        kr.UndefinedSymbolError,
        "Undefined module 'helpr'.",
        "helpr",
        False,
    ),
    "empty callee": (calling(call_body(callee=""), helper()), kr.UndefinedSymbolError, "Undefined module ''.", "(:callee", False),
    "quoted callee": (calling(call_body(callee=r'"a\"b"')), kr.UndefinedSymbolError, "Undefined module 'a\"b'.", r'"a\"b"', False),
    "too many": (
        calling(call_body("", "helper", "cx cx"), helper("(:concept x)")),
        kr.ArityMismatchError,
        'Module "helper" takes 1 argument, got 2.',
        "helper",
        False,
    ),
    "too few": (
        calling(call_body("", "helper", "cx"), helper("(:concept x) (:concept y)")),
        kr.ArityMismatchError,
        'Module "helper" takes 2 arguments, got 1.',
        "helper",
        False,
    ),
    "none taken": (calling(call_body("", "helper", "b"), helper()), kr.ArityMismatchError, 'Module "helper" takes 0 arguments, got 1.', "helper", False),
    "wrong category": (
        calling(call_body("", "helper", "n"), helper("(:boolean f)")),
        kr.ArityMismatchError,
        'Module "helper" takes 1 boolean argument, got 1 numerical argument.',
        "helper",
        False,
    ),
    "one category missing": (
        calling(call_body("", "helper", "cx b"), helper("(:concept x) (:role q) (:boolean f)")),
        kr.ArityMismatchError,
        'Module "helper" takes 1 concept argument, 1 role argument and 1 boolean argument, got 1 concept argument and 1 boolean argument.',
        "helper",
        False,
    ),
    "none passed": (
        calling(call_body("", "helper", ""), helper("(:concept x) (:numerical k)")),
        kr.ArityMismatchError,
        'Module "helper" takes 1 concept argument and 1 numerical argument, got no arguments.',
        "helper",
        False,
    ),
    "a module calls itself": (calling(call_body("", "m", "")), kr.ArityMismatchError, 'Module "m" takes 1 argument, got 0.', "(:callee |", False),
    "a later module calls the entry": (
        calling(call_body("", "helper", "cx"), module("helper", rules=group("h", call_body("", "m", "on")))),
        kr.ArityMismatchError,
        'Module "m" takes 1 concept argument, got 1 role argument.',
        "(:callee |",
        True,
    ),
}


@pytest.mark.parametrize(("modules", "error", "message", "token", "last"), REFUSED_CALLS.values(), ids=REFUSED_CALLS.keys())
def test_a_program_refuses_calls_that_cannot_run_in_it(modules, error, message, token, last):
    """The program reader refuses them, located at the callee, and interns nothing; read alone, whose
    callees a program made of them may hold or not, the same modules read."""
    planning_domain, repository = module_setting()
    text = program("m", *modules)
    with pytest.raises(error) as caught:
        XD.parse_module_program(text, planning_domain, repository)
    diagnostic = caught.value.diagnostic
    assert str(caught.value) == diagnostic.message == message
    assert diagnostic.location == located(text, token, last)
    assert diagnostic.notes[0] == ("while parsing rule body call", located(text, "(:call (", last))
    assert diagnostic.notes[-1] == ("while parsing program m", (1, 1))
    assert fingerprint(planning_domain, repository) == fingerprint(*module_setting())
    assert len(XD.parse_modules(modules, planning_domain, repository)) == len(modules)


def test_diagnostics_name_the_enclosing_forms_innermost_first():
    planning_domain, repository = module_setting()
    text = program("m", module(rules="\n" + group("g", load_body("(positive nosuch)"))))
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined feature 'nosuch'.$") as caught:
        XD.parse_module_program(text, planning_domain, repository)
    assert caught.value.diagnostic.notes == [
        ("while parsing rule body load", located(text, "(:load")),
        ("while parsing rule g", located(text, "(:rule (")),
        ("while parsing module m", located(text, "(:module")),
        ("while parsing program m", located(text, "(:program")),
    ]
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined action 'a\"b\\\\c\\\\n'.$"):
        XD.parse_module(module(rules=group("g", do_body(action=r'"a\"b\\c\n"'))), planning_domain, repository)
    with pytest.raises(kr.ArityMismatchError, match='^Action "stack" takes 2 arguments, got 1.$'):
        XD.parse_module(module(rules=group("g", do_body(action='"stack"'))), planning_domain, repository)


def test_the_domain_must_lie_in_the_repository_layers():
    planning_domain, repository = module_setting()
    gripper, _ = module_setting("gripper", "p1.pddl")
    other_blocks, _ = module_setting("blocks4ops", "p4.pddl")
    for call in (
        lambda d: XD.parse_module(module(), d, repository),
        lambda d: XD.parse_modules([], d, repository),
        lambda d: XD.parse_module_program(program("m", module()), d, repository),
    ):
        for domain in (gripper, other_blocks):
            with pytest.raises(ValueError, match="^The constructor repository was made for another PlanningDomain object than the domain given"):
                call(domain)
    assert fingerprint(planning_domain, repository) == fingerprint(*module_setting())


def test_a_failing_text_among_several_interns_none_of_them():
    planning_domain, repository = module_setting()
    with pytest.raises(kr.UndefinedSymbolError):
        XD.parse_modules([EVERY, module(entry="s1", memory="s0 s1", rules=group("g", load_body("(positive nosuch)")))], planning_domain, repository)
    assert fingerprint(planning_domain, repository) == fingerprint(*module_setting())


def test_mutated_texts_parse_or_fail_cleanly():
    """A fuzz run over mutations of the reference program, a module and programs whose calls pass
    arguments of each category: each text parses or raises a `kr.SemanticError` whose message
    shows no character that prints as nothing as it is, and the failing ones intern nothing."""
    generator = random.Random(52)
    planning_domain, repository = module_setting()
    failures = fresh_repository(planning_domain)
    texts = [XD.ModuleFactory.create_vashe_et_al_icaps2024_program_description(), EVERY, PROGRAM, INTERLEAVED, "\ufeff" + EVERY]
    pieces = ["(", ")", " ", ":", '"', ";", "\n", "x", "(:rule", "(positive b)", "(:load", "\\", "\xe9", "\x00", "s0", "(:concept r)", " cx", " on", "helper"]
    pieces += INVISIBLE_PIECES
    for mutated in mutations(generator, texts, pieces, 400):
        try:
            parser(mutated)(mutated, planning_domain, repository)
        except kr.SemanticError as error:
            assert not shows_raw_invisible_character(str(error)), str(error)
            with pytest.raises(kr.SemanticError):
                parser(mutated)(mutated, planning_domain, failures)
    assert fingerprint(planning_domain, failures) == fingerprint(*module_setting())
