"""Modules, programs and sketches made field by field with `get_or_create`: what would act otherwise
than its text says is refused, interning nothing; what reads back is made and reads back."""

import itertools

import pytest
from module_helpers import MODULE_FIELDS, XD, module_setting
from search_helpers import planning_task, task_context
from sketch_helpers import D as SD
from sketch_helpers import sketch_setting
from vurevoz._vurevoz import kr

X = kr.ps.ext
P = kr.ps.base


# The module whose records the cases take apart, and one that lends them foreign records: another
# feature "clear", registers e (slot 0) and a (slot 1), an argument z (identifier 0), features that
# read them, and rules over the same memory states.
MAIN = """(:module (:symbol m) (:arguments (:concept x) (:concept y)) (:registers (:concept a) (:concept b) (:concept c) (:concept d) (:role q))
    (:entry s0) (:memory s0 s1)
    (:features
        (:concept (:symbol clear) (:expression (c_atomic_state "clear")))
        (:concept (:symbol loaded) (:expression (c_register a)))
        (:concept (:symbol given) (:expression (c_argument x)))
        (:boolean (:symbol holding) (:expression (b_nonempty (c_atomic_state "holding")))))
    (:rules
        (:rule (:symbol fill) (:expression (:source-memory s0) (:target-memory s1)
            (:load (:conditions (negative holding)) (:concept clear) (:register (:concept a)))))
        (:rule (:symbol move) (:expression (:source-memory s1) (:target-memory s0)
            (:sketch (:conditions (positive holding)) (:effects (negative holding)))))))"""
OTHER = """(:module (:symbol other) (:arguments (:concept z)) (:registers (:concept e) (:concept a) (:role q2)) (:entry s0) (:memory s0 s1)
    (:features
        (:concept (:symbol clear) (:expression (c_atomic_state "ontable")))
        (:concept (:symbol top) (:expression (c_top)))
        (:concept (:symbol from_e) (:expression (c_register e)))
        (:concept (:symbol from_z) (:expression (c_argument z)))
        (:role (:symbol on) (:expression (r_atomic_state "on"))))
    (:rules
        (:rule (:symbol fill_e) (:expression (:source-memory s0) (:target-memory s1) (:load (:conditions) (:concept top) (:register (:concept e)))))
        (:rule (:symbol fill_a) (:expression (:source-memory s0) (:target-memory s1) (:load (:conditions) (:concept top) (:register (:concept a)))))
        (:rule (:symbol fill_q2) (:expression (:source-memory s0) (:target-memory s1) (:load (:conditions) (:role on) (:register (:role q2)))))
        (:rule (:symbol pick) (:expression (:source-memory s0) (:target-memory s1) (:do (:conditions) (:action "pick-up") (:arguments clear) (:effects))))
        (:rule (:symbol back) (:expression (:source-memory s1) (:target-memory s0) (:sketch (:conditions) (:effects))))))"""


def module_data(module, **changes):
    """The record of `module`, with `changes` (lists of views or indices) in place of its fields."""
    data = X.ModuleData()
    for field in MODULE_FIELDS:
        value = changes.get(field, getattr(module, f"get_{field}")())
        if field == "memory_transitions":
            data.memory_transitions = [[variant.get_index() for variant in group] for group in value]
        elif isinstance(value, list):
            setattr(data, field, [item.get_index() if hasattr(item, "get_index") else item for item in value])
        else:
            setattr(data, field, value.get_index())
    return data


class Modules:
    """MAIN and OTHER read into one repository, and their records by name."""

    def __init__(self):
        self.domain, self.repository = module_setting()
        self.main, self.other = XD.parse_modules([MAIN, OTHER], self.domain, self.repository)
        self.probes = itertools.count(4_000_000_000)

    def data(self, **changes):
        """MAIN's record, with `changes` (lists of views or indices) in place of its fields."""
        return module_data(self.main, **changes)

    def group(self, module, symbol):
        return next(group for group in module.get_memory_transitions() if group[0].get_symbol() == symbol)

    def declared(self, module, getter, name):
        return next(view for view in getattr(module, getter)() if view.get_name() == name)

    def feature(self, module, getter, symbol):
        return next(view for view in getattr(module, getter)() if view.get_symbol() == symbol)

    def next_index(self, data_class):
        """The index that the table of `data_class` gives its next record, found by interning one that names nothing stored."""
        data = data_class()
        if data_class is X.ModuleData:
            data.memory_states = [X.MemoryStateIndex(next(self.probes))]
        else:
            data.modules = [X.ModuleIndex(next(self.probes))]
        return self.repository.get_or_create(data).get_index().value()


@pytest.fixture(scope="module")
def modules():
    return Modules()


def test_a_fifth_concept_register_is_refused_as_the_reader_refuses_it():
    domain, repository = module_setting()
    four = XD.parse_module(
        "(:module (:symbol m) (:arguments) (:registers (:concept a) (:concept b) (:concept c) (:concept d)) (:entry s) (:memory s) (:features) (:rules))",
        domain,
        repository,
    )
    fifth = XD.parse_module("(:module (:symbol n) (:arguments) (:registers (:concept e)) (:entry s) (:memory s) (:features) (:rules))", domain, repository)
    data = X.ModuleData()
    data.symbol, data.entry_memory_state, data.memory_states = (
        four.get_symbol().get_index(),
        four.get_entry_memory_state().get_index(),
        [four.get_entry_memory_state().get_index()],
    )
    data.concept_registers = [r.get_index() for r in four.get_concept_registers() + fifth.get_concept_registers()]
    with pytest.raises(kr.InvalidExpressionError, match=r"^A module has at most 4 concept registers\.$") as refused:
        repository.get_or_create(data)
    assert refused.value.diagnostic.location is None and refused.value.diagnostic.notes == []
    # Its text is what the reader refuses with the same words.
    with pytest.raises(kr.InvalidExpressionError, match=r"^A module has at most 4 concept registers\.$"):
        XD.parse_module(str(four).replace("(:concept d)", "(:concept d) (:concept e)"), domain, repository)
    assert repository.get_or_create(X.ModuleData()).get_index().value() == 2


def refused_modules():
    """(case, the changes to MAIN's record, the error class, its message)."""
    share = "^Concept registers 'a' and 'e' share slot 0.$"
    order = " but has identifier {}: a call passes the arguments of each category in their order.$"
    other = "^The module names a {} other than the one it declares under that name.$"
    return [
        (
            "five concept registers",
            lambda m: {"concept_registers": m.main.get_concept_registers() + [m.declared(m.other, "get_concept_registers", "e")]},
            kr.InvalidExpressionError,
            r"^A module has at most 4 concept registers\.$",
        ),
        (
            "two concept registers of one slot",
            lambda m: {"concept_registers": m.main.get_concept_registers()[:3] + [m.declared(m.other, "get_concept_registers", "e")]},
            kr.InvalidExpressionError,
            share,
        ),
        (
            "two role registers of one slot",
            lambda m: {"role_registers": m.main.get_role_registers() + m.other.get_role_registers()},
            kr.InvalidExpressionError,
            "^Role registers 'q' and 'q2' share slot 0.$",
        ),
        (
            "a load into an undeclared register of a declared one's slot",
            lambda m: {"memory_transitions": m.main.get_memory_transitions() + [m.group(m.other, "fill_e")]},
            kr.InvalidExpressionError,
            share,
        ),
        (
            "a role load into an undeclared register of a declared one's slot",
            lambda m: {"memory_transitions": m.main.get_memory_transitions() + [m.group(m.other, "fill_q2")]},
            kr.InvalidExpressionError,
            "^Role registers 'q' and 'q2' share slot 0.$",
        ),
        (
            "a feature that reads an undeclared register of a declared one's slot",
            lambda m: {"concept_features": m.main.get_concept_features() + [m.feature(m.other, "get_concept_features", "from_e")]},
            kr.InvalidExpressionError,
            share,
        ),
        (
            "a feature that reads an undeclared argument of a declared one's identifier",
            lambda m: {"concept_features": m.main.get_concept_features() + [m.feature(m.other, "get_concept_features", "from_z")]},
            kr.InvalidExpressionError,
            "^Concept arguments 'x' and 'z' share identifier 0.$",
        ),
        (
            "arguments out of their order",
            lambda m: {"concept_arguments": m.main.get_concept_arguments()[::-1]},
            kr.InvalidExpressionError,
            "^Concept argument 'y' is the module's concept argument 0" + order.format(1),
        ),
        (
            "an argument twice",
            lambda m: {"concept_arguments": m.main.get_concept_arguments()[:1] * 2},
            kr.InvalidExpressionError,
            "^Concept argument 'x' is the module's concept argument 1" + order.format(0),
        ),
        (
            "a load into another register of a declared one's name",
            lambda m: {"memory_transitions": m.main.get_memory_transitions() + [m.group(m.other, "fill_a")]},
            kr.InvalidExpressionError,
            other.format("concept register 'a'"),
        ),
        (
            "a rule over another feature of a declared one's symbol",
            lambda m: {"memory_transitions": m.main.get_memory_transitions() + [m.group(m.other, "pick")]},
            kr.InvalidExpressionError,
            other.format("concept feature 'clear'"),
        ),
        (
            "a group of variants of other memory states",
            lambda m: {"memory_transitions": [m.group(m.main, "fill") + m.group(m.other, "back")]},
            kr.InvalidExpressionError,
            "^Rule variant 'back' from 's1' to 's0' is grouped under 'fill' from 's0' to 's1': "
            "a group prints the symbol and memory states of its first variant only.$",
        ),
        (
            "a group of variants of another symbol",
            lambda m: {"memory_transitions": [m.group(m.main, "fill") + m.group(m.other, "fill_e")]},
            kr.InvalidExpressionError,
            "^Rule variant 'fill_e' from 's0' to 's1' is grouped under 'fill' from 's0' to 's1'",
        ),
    ]


@pytest.mark.parametrize("changes, error, message", [case[1:] for case in refused_modules()], ids=[case[0] for case in refused_modules()])
def test_refused_modules_raise_and_intern_nothing(modules, changes, error, message):
    data = modules.data(**changes(modules))
    before = modules.next_index(X.ModuleData)
    with pytest.raises(error, match=message) as refused:
        modules.repository.get_or_create(data)
    assert refused.value.diagnostic.message == str(refused.value) and refused.value.diagnostic.location is None
    assert modules.next_index(X.ModuleData) == before + 1
    assert data.index.is_max()


def test_programs_of_two_modules_of_one_symbol_are_refused(modules):
    twin = modules.repository.get_or_create(modules.data(memory_transitions=modules.main.get_memory_transitions() + [[]]))
    assert twin != modules.main and twin.get_name() == modules.main.get_name()
    for entry, listed in ((modules.main, [modules.main, modules.other, twin]), (twin, [modules.main])):
        data = X.ModuleProgramData()
        data.entry_module, data.modules = entry.get_index(), [module.get_index() for module in listed]
        before = modules.next_index(X.ModuleProgramData)
        with pytest.raises(kr.DuplicateDefinitionError, match="^Module 'm' is defined twice.$"):
            modules.repository.get_or_create(data)
        assert modules.next_index(X.ModuleProgramData) == before + 1


def outline(module):
    """What a module's text tells: its declarations, its features with their texts, and its non-empty groups of rule texts."""
    names = [[view.get_name() for view in getattr(module, f"get_{field}")()] for field in MODULE_FIELDS[1:7]]
    features = sorted(str(feature) for field in MODULE_FIELDS[7:11] for feature in getattr(module, f"get_{field}")())
    groups = [[(variant.get_symbol(), str(variant)) for variant in group] for group in module.get_memory_transitions() if group]
    return names, features, groups


def kept_modules():
    """(case, the changes to MAIN's record, what reading its text gives: the record itself, another record of the same
    declarations, features and rules, or an error of the reader, which names what the record uses and does not declare)."""
    return [
        ("the record as read", lambda m: {}, "itself"),
        ("a rule variant twice in its group", lambda m: {"memory_transitions": [m.group(m.main, "fill") * 2, m.group(m.main, "move")]}, "itself"),
        ("registers in other slots than their places", lambda m: {"concept_registers": m.main.get_concept_registers()[::-1]}, "alike"),
        ("an empty group", lambda m: {"memory_transitions": m.main.get_memory_transitions() + [[]]}, "alike"),
        (
            "a load of a feature into a register that it does not declare",
            lambda m: {
                "memory_transitions": [m.group(m.other, "fill_e")],
                "concept_registers": [],
                "concept_features": [m.feature(m.main, "get_concept_features", symbol) for symbol in ("clear", "given")],
            },
            "^Undefined feature 'top'.$",
        ),
        ("an entry memory state that it does not list", lambda m: {"memory_states": m.main.get_memory_states()[1:]}, "^Entry memory state 's0' is not among"),
    ]


@pytest.mark.parametrize("changes, reading", [case[1:] for case in kept_modules()], ids=[case[0] for case in kept_modules()])
def test_modules_whose_text_misleads_no_reader_are_made(modules, changes, reading):
    made = modules.repository.get_or_create(modules.data(**changes(modules)))
    if reading.startswith("^"):
        with pytest.raises(kr.SemanticError, match=reading):
            XD.parse_module(str(made), modules.domain, modules.repository)
        return
    read = XD.parse_module(str(made), modules.domain, modules.repository)
    assert (read == made) == (reading == "itself") and (made == modules.main) == (not changes(modules))
    assert outline(read) == outline(made)


def test_programs_are_made_with_a_module_listed_twice(modules):
    for entry, listed in ((modules.main, [modules.main, modules.other]), (modules.other, [modules.main, modules.other, modules.main])):
        data = X.ModuleProgramData()
        data.entry_module, data.modules = entry.get_index(), [module.get_index() for module in listed]
        program = modules.repository.get_or_create(data)
        if len(listed) == 2:
            assert XD.parse_module_program(str(program), modules.domain, modules.repository) == program
        else:
            with pytest.raises(kr.DuplicateDefinitionError, match="^Module 'm' is defined twice.$"):
                XD.parse_module_program(str(program), modules.domain, modules.repository)


SKETCH = """(:sketch (:features (:boolean (:symbol holding) (:expression (b_nonempty (r_atomic_state "carry"))))
    (:numerical (:symbol left) (:expression (n_count (c_atomic_state "at-robby")))))
    (:rules (:rule (:symbol pick) (:expression (:conditions (negative holding)) (:effects (positive holding) (unchanged left))))))"""


def sketch_data(features_of, rules_of):
    data = P.SketchData()
    data.boolean_features = [feature.get_index() for feature in features_of.get_boolean_features()]
    data.numerical_features = [feature.get_index() for feature in features_of.get_numerical_features()]
    data.rules = [rule.get_index() for rule in rules_of.get_rules()]
    return data


def test_sketches_refuse_a_rule_over_another_feature_of_a_declared_symbol():
    domain, repository = sketch_setting()
    sketch = SD.parse_sketch(SKETCH, domain, repository)
    assert repository.get_or_create(sketch_data(sketch, sketch)) == sketch
    foreign = SD.parse_sketch(SKETCH.replace('(r_atomic_state "carry")', '(c_atomic_state "free")'), domain, repository)
    for features_of, rules_of in ((sketch, foreign), (foreign, sketch)):
        data = sketch_data(features_of, rules_of)
        with pytest.raises(kr.InvalidExpressionError, match="^The sketch names a boolean feature 'holding' other than the one it declares under that name.$"):
            repository.get_or_create(data)
    # A rule over features that the sketch does not declare at all prints a text that the reader refuses: it is made.
    bare = P.SketchData()
    bare.rules = [rule.get_index() for rule in foreign.get_rules()]
    made = repository.get_or_create(bare)
    with pytest.raises(kr.UndefinedSymbolError, match="^Undefined feature 'holding'.$"):
        SD.parse_sketch(str(made), domain, repository)
    probe = P.SketchData()
    probe.rules = [P.RuleIndex(4_000_000_000)]
    assert repository.get_or_create(probe).get_index().value() == 3


# Over blocks with a on b on c: choose for register r a block whose choice keeps the count of clear
# blocks in r, then load it again where r is on the table (c), which reaches s2.
CHOOSING = """(:program (:entry m) (:module (:symbol m) (:arguments) (:registers (:concept r) (:concept s)) (:entry s0) (:memory s0 s1 s2)
    (:features (:concept (:symbol top) (:expression (c_top)))
        (:boolean (:symbol r_on_table) (:expression (b_nonempty (c_and (c_register r) (c_atomic_state "ontable")))))
        (:numerical (:symbol rc) (:expression (n_count (c_and (c_register r) (c_atomic_state "clear"))))))
    (:rules (:rule (:symbol ch) (:expression (:source-memory s0) (:target-memory s1)
            (:choose (:conditions) (:concept top) (:register (:concept r)) (:effects (unchanged rc)))))
        (:rule (:symbol ld) (:expression (:source-memory s1) (:target-memory s2)
            (:load (:conditions (positive r_on_table)) (:concept top) (:register (:concept r))))))))"""
STACKED = (
    "(define (problem p) (:domain blocks4ops) (:objects a b c - block) (:init (clear a) (on a b) (on b c) (ontable c) (handempty)) (:goal (and (on a b))))"
)


def outcome(results):
    graph = results.graph
    return results.status, results.deadend_states, results.open_states, graph.get_num_vertices(), graph.get_num_edges()


def test_a_declaration_listed_twice_is_made_and_acts_as_listed_once():
    """A module that lists one register twice and a sketch that lists one feature twice: the
    register is one slot and the features are looked up by the rules, so each runs and is tested
    as with the entry once; their texts are refused by the reader as declaring it twice."""
    lifted = planning_task("blocks4ops", problem_text=STACKED)
    context = task_context("ground", lifted)
    repository = context.domain_context.ext_repository
    listed_once = XD.parse_module_program(CHOOSING, lifted.domain, repository)
    entry = listed_once.get_entry_module()
    registers = entry.get_concept_registers()
    twice = repository.get_or_create(module_data(entry, concept_registers=registers[:1] + registers))
    program_data = X.ModuleProgramData()
    program_data.entry_module, program_data.modules = twice.get_index(), [twice.get_index()]
    listed_twice = repository.get_or_create(program_data)
    assert twice != entry and [register.get_name() for register in twice.get_concept_registers()] == ["r", "r", "s"]
    searches = [X.find_ground_solution(context, program, X.GroundModuleProgramSearchOptions()) for program in (listed_once, listed_twice)]
    assert outcome(searches[0]) == outcome(searches[1]) and searches[0].status == X.ModuleProgramProofStatus.SUCCESS
    with pytest.raises(kr.DuplicateDefinitionError, match="^Concept register 'r' is defined twice.$"):
        XD.parse_module(str(twice), lifted.domain, repository)

    lifted = planning_task("gripper", "p1.pddl")
    context = task_context("ground", lifted)
    repository = context.domain_context.base_repository
    sketch = SD.SketchFactory.create_gripper_ferolt_et_al_aaai2021(lifted.domain, repository)
    data = sketch_data(sketch, sketch)
    data.boolean_features = data.boolean_features * 2
    doubled = repository.get_or_create(data)
    assert doubled != sketch and len(doubled.get_boolean_features()) == 2 * len(sketch.get_boolean_features())
    searches = [P.find_ground_solution(context, s, P.GroundSketchSearchOptions()) for s in (sketch, doubled)]
    assert outcome(searches[0]) == outcome(searches[1]) and searches[0].is_successful()
    terminations = [SD.structural_termination(s) for s in (sketch, doubled)]
    assert [t.status for t in terminations] == [SD.StructuralTerminationStatus.TERMINATING] * 2
    symbol = sketch.get_boolean_features()[0].get_symbol()
    with pytest.raises(kr.DuplicateDefinitionError, match=f"^Feature '{symbol}' is declared twice.$"):
        SD.parse_sketch(str(doubled), lifted.domain, repository)
