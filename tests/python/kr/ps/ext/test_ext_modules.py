"""Modules and module programs of `kr.ps.ext`: classes, data, interning, views, complexity and text."""

import gc

import pytest
from dl_helpers import ext_repository, view_hash
from ext_policy_helpers import Records
from module_helpers import MODULE_FIELDS
from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl
E = kr.dl.ext

NOT_FOUND = "^Symbol index not found in local repository.$"

SET_FIELDS = ["concept_features", "role_features", "boolean_features", "numerical_features", "memory_states"]
# (field, its index class): the plain lists, in declared order.
LIST_CLASSES = [
    ("concept_arguments", E.ConceptArgumentIndex),
    ("role_arguments", E.RoleArgumentIndex),
    ("boolean_arguments", E.BooleanArgumentIndex),
    ("numerical_arguments", E.NumericalArgumentIndex),
    ("concept_registers", E.ConceptRegisterIndex),
    ("role_registers", E.RoleRegisterIndex),
    ("concept_features", XD.ConceptFeatureIndex),
    ("role_features", XD.RoleFeatureIndex),
    ("boolean_features", XD.BooleanFeatureIndex),
    ("numerical_features", XD.NumericalFeatureIndex),
    ("memory_states", X.MemoryStateIndex),
]


@pytest.fixture
def records():
    return Records()


def public(cls):
    return [name for name in vars(cls) if not name.startswith("__") and name != "Fields"]


def test_the_classes_their_members_and_the_overloads():
    names = list(vars(X))
    first = names.index("ModuleIndex")
    assert names[first : first + 7] == [
        "ModuleIndex",
        "ModuleData",
        "Module",
        "ModuleProgramIndex",
        "ModuleProgramData",
        "ModuleProgram",
        "RepositoryFactory",
    ]
    assert public(X.ModuleData) == ["index"] + MODULE_FIELDS
    assert public(X.Module) == ["get_index", "get_name"] + [f"get_{field}" for field in MODULE_FIELDS] + ["syntactic_complexity"]
    assert public(X.ModuleProgramData) == ["index", "entry_module", "modules"]
    assert public(X.ModuleProgram) == ["get_index", "get_entry_module", "get_modules", "syntactic_complexity"]
    for data_class in (X.ModuleData, X.ModuleProgramData):
        assert data_class.__hash__ is None
        with pytest.raises(TypeError):
            hash(data_class())
    signatures = [signature[0] for signature in X.Repository.get_or_create.__nb_signature__]
    overloads = [signature.split("data: ")[1].split(")")[0].rsplit(".", 1)[1] for signature in signatures]
    position = overloads.index("ModuleData")
    assert overloads[position - 1 : position + 2] == ["RuleVariantData", "ModuleData", "ModuleProgramData"]
    assert signatures[position].endswith(") -> vurevoz._vurevoz.kr.ps.ext.Module")
    assert repr(X.ModuleIndex()) == "ModuleIndex(4294967295)" and repr(X.ModuleProgramIndex(3)) == "ModuleProgramIndex(3)"
    groups = "vurevoz._vurevoz.kr.ps.ext.RuleVariant"
    assert X.ModuleData.memory_transitions.fset.__nb_signature__[0][0] == (
        f"def (self, arg: collections.abc.Sequence[collections.abc.Sequence[{groups}Index]], /) -> None"
    )
    assert X.Module.get_memory_transitions.__nb_signature__[0][0] == f"def get_memory_transitions(self) -> list[list[{groups}]]"
    assert X.Module.get_role_registers.__nb_signature__[0][0] == "def get_role_registers(self) -> list[vurevoz._vurevoz.kr.dl.ext.RoleRegister]"


def test_fresh_data_and_its_properties():
    data = X.ModuleData()
    assert data.index.is_max() and data.symbol.is_max() and data.entry_memory_state.is_max()
    assert type(data.symbol) is X.ModuleSymbolIndex and type(data.entry_memory_state) is X.MemoryStateIndex
    assert all(getattr(data, field) == [] for field in MODULE_FIELDS[1:] if field != "entry_memory_state")
    for field, index_class in LIST_CLASSES:
        setattr(data, field, (index_class(2), index_class(1), index_class(2)))
        values = getattr(data, field)
        assert [type(value) for value in values] == [index_class] * 3 and values == [index_class(2), index_class(1), index_class(2)]
        values.append(index_class(9))
        values[0] = index_class(7)
        assert getattr(data, field) == [index_class(2), index_class(1), index_class(2)]
        with pytest.raises(TypeError):
            setattr(data, field, [index_class(1), X.ModuleIndex(1)])
        assert len(getattr(data, field)) == 3
    program = X.ModuleProgramData()
    assert program.index.is_max() and program.entry_module.is_max() and program.modules == []
    program.modules = (X.ModuleIndex(1), X.ModuleIndex(1))
    assert program.modules == [X.ModuleIndex(1)] * 2 and type(program.entry_module) is X.ModuleIndex


def test_memory_transitions_take_a_sequence_of_sequences():
    data = X.ModuleData()
    data.memory_transitions = ((X.RuleVariantIndex(3), X.RuleVariantIndex(1)), [], [X.RuleVariantIndex(3)])
    groups = data.memory_transitions
    assert groups == [[X.RuleVariantIndex(3), X.RuleVariantIndex(1)], [], [X.RuleVariantIndex(3)]]
    assert type(groups) is list and all(type(group) is list for group in groups) and type(groups[0][0]) is X.RuleVariantIndex
    groups[0].append(X.RuleVariantIndex(5))
    assert len(data.memory_transitions[0]) == 2
    for wrong in ([X.RuleVariantIndex(1)], [[X.ModuleIndex(1)]], [[X.RuleVariantIndex(1)], None]):
        with pytest.raises(TypeError):
            data.memory_transitions = wrong
    assert len(data.memory_transitions) == 3


def test_interning_puts_the_sets_in_canonical_form(records):
    first, second = X.ModuleData(), X.ModuleData()
    assert first == second
    views = [records.intern(first), records.intern(second)]
    assert views[0] == views[1] and type(views[0]) is X.Module
    assert first.index.value() == 0 and second.index.is_max()
    index_class = dict(LIST_CLASSES)
    for field in SET_FIELDS:
        cls = index_class[field]
        shuffled, sorted_ = X.ModuleData(), X.ModuleData()
        setattr(shuffled, field, [cls(5), cls(2), cls(5), cls(4294967295), cls(2)])
        setattr(sorted_, field, [cls(2), cls(5), cls(4294967295)])
        assert shuffled != sorted_
        view = records.intern(shuffled)
        assert records.intern(sorted_) == view
        assert getattr(shuffled, field) == [cls(2), cls(5), cls(4294967295)] and shuffled.index == view.get_index()
    module = records.module(role_features=[XD.RoleFeatureIndex(i) for i in (3, 1, 3, 0)])
    assert [feature.get_index().value() for feature in module.get_role_features()] == [0, 1, 3]


def ordered_variants():
    """Pairs of module data that differ only in the order of a kept list or in an empty group."""
    rv, ci, cr = X.RuleVariantIndex, E.ConceptArgumentIndex, E.RoleRegisterIndex
    return [
        ("concept_arguments", [ci(1), ci(2)], [ci(2), ci(1)]),
        ("concept_arguments", [ci(1), ci(1)], [ci(1)]),
        ("role_registers", [cr(0), cr(1)], [cr(1), cr(0)]),
        ("memory_transitions", [[rv(0)], [rv(1)]], [[rv(1)], [rv(0)]]),
        ("memory_transitions", [[rv(0), rv(1)]], [[rv(1), rv(0)]]),
        ("memory_transitions", [[rv(0)], []], [[rv(0)]]),
        ("memory_transitions", [[]], []),
    ]


@pytest.mark.parametrize("field, one, other", ordered_variants())
def test_kept_lists_tell_modules_apart(records, field, one, other):
    first, second = X.ModuleData(), X.ModuleData()
    setattr(first, field, one)
    setattr(second, field, other)
    assert first != second
    assert records.intern(first) != records.intern(second)
    assert getattr(first, field) == one and getattr(second, field) == other


# (lesser, greater) module data fields: the order is lexicographic over the members in declared order.
DATA_ORDERS = [
    ({"symbol": X.ModuleSymbolIndex(0)}, {}),
    ({"symbol": X.ModuleSymbolIndex(1)}, {"symbol": X.ModuleSymbolIndex(2), "concept_arguments": []}),
    ({"symbol": X.ModuleSymbolIndex(1), "memory_states": [X.MemoryStateIndex(9)]}, {"symbol": X.ModuleSymbolIndex(2)}),
    ({"role_arguments": [E.RoleArgumentIndex(1)]}, {"role_arguments": [E.RoleArgumentIndex(1), E.RoleArgumentIndex(0)]}),
    ({"role_arguments": [E.RoleArgumentIndex(1), E.RoleArgumentIndex(5)]}, {"role_arguments": [E.RoleArgumentIndex(2)]}),
    (
        {"numerical_features": [XD.NumericalFeatureIndex(1)], "entry_memory_state": X.MemoryStateIndex(5)},
        {"numerical_features": [XD.NumericalFeatureIndex(2)], "entry_memory_state": X.MemoryStateIndex(0)},
    ),
    ({"memory_transitions": [[X.RuleVariantIndex(1)]]}, {"memory_transitions": [[X.RuleVariantIndex(1)], []]}),
    ({"memory_transitions": [[X.RuleVariantIndex(1)], [X.RuleVariantIndex(9)]]}, {"memory_transitions": [[X.RuleVariantIndex(1), X.RuleVariantIndex(0)]]}),
]


def make_data(cls, fields):
    data = cls()
    for field, value in fields.items():
        setattr(data, field, value)
    return data


@pytest.mark.parametrize("lesser, greater", DATA_ORDERS)
def test_module_data_order(lesser, greater):
    low, high = make_data(X.ModuleData, lesser), make_data(X.ModuleData, greater)
    assert low < high and low <= high and high > low and high >= low and low != high
    assert not (high < low) and not (low >= high) and make_data(X.ModuleData, lesser) == low
    low.index = X.ModuleIndex(7)
    assert low == make_data(X.ModuleData, lesser)


def test_view_getters(records):
    args = [
        records.declaration(kind, name)
        for kind, name in [("ConceptArgument", "x"), ("RoleArgument", "y"), ("BooleanArgument", "p"), ("NumericalArgument", "n")]
    ]
    second = records.declaration("ConceptArgument", "x2", 1)
    registers = [records.declaration("ConceptRegister", "r"), records.declaration("RoleRegister", "q")]
    features = [
        records.feature(kind, f"f{kind}", text)
        for kind, text in [("Concept", "(c_top)"), ("Role", "(r_universal)"), ("Boolean", "(b_nonempty (c_top))"), ("Numerical", "(n_count (c_top))")]
    ]
    states = [records.state(name) for name in ("m1", "m0")]
    module = records.module(
        "main",
        concept_arguments=[args[0], second],
        role_arguments=[args[1]],
        boolean_arguments=[args[2]],
        numerical_arguments=[args[3]],
        concept_registers=[registers[0]],
        role_registers=[registers[1]],
        concept_features=[features[0]],
        role_features=[features[1]],
        boolean_features=[features[2]],
        numerical_features=[features[3]],
        memory_states=states,
    )
    assert module.get_name() == "main" and type(module.get_symbol()) is X.ModuleSymbol and module.get_symbol().get_name() == "main"
    assert module.get_concept_arguments() == [args[0], second]
    assert [type(view) for view in module.get_concept_arguments()] == [E.ConceptArgument] * 2
    assert [module.get_role_arguments(), module.get_boolean_arguments(), module.get_numerical_arguments()] == [[args[1]], [args[2]], [args[3]]]
    assert [type(getter()[0]) for getter in (module.get_role_arguments, module.get_boolean_arguments, module.get_numerical_arguments)] == [
        E.RoleArgument,
        E.BooleanArgument,
        E.NumericalArgument,
    ]
    assert module.get_concept_registers() == registers[:1] and module.get_role_registers() == registers[1:]
    assert type(module.get_role_registers()[0]) is E.RoleRegister and module.get_role_registers()[0].get_name() == "q"
    getters = (module.get_concept_features, module.get_role_features, module.get_boolean_features, module.get_numerical_features)
    assert [getter() for getter in getters] == [[feature] for feature in features]
    assert [type(getter()[0]) for getter in getters] == [type(feature) for feature in features]
    assert module.get_entry_memory_state().get_index() == states[1] and type(module.get_entry_memory_state()) is X.MemoryState
    assert [state.get_index() for state in module.get_memory_states()] == states and module.get_memory_transitions() == []
    assert module.syntactic_complexity() == 1 + 1 + 2 + 2


def test_returned_views_keep_the_module_alive():
    records = Records()
    register = records.declaration("ConceptRegister", "r")
    module = records.module(concept_registers=[register], memory_states=[records.state("m0")])
    kept = [module.get_symbol(), module.get_entry_memory_state(), module.get_concept_registers()[0], module.get_memory_states()[0]]
    del module, register, records
    gc.collect()
    assert [str(view) for view in kept] == ["main", "m0", "r", "m0"]


def test_a_module_over_missing_records_interns_and_fails_when_read(records):
    data = X.ModuleData()
    module = records.intern(data)
    assert module.get_entry_memory_state().get_index().is_max() and module.get_symbol().get_index().is_max()
    for failing in (module.get_name, module.get_entry_memory_state().get_name, module.__str__, module.__repr__):
        with pytest.raises(IndexError, match=NOT_FOUND):
            failing()
    dangling = records.module(numerical_features=[XD.NumericalFeatureIndex(5)], concept_arguments=[E.ConceptArgumentIndex(5)])
    assert dangling.get_numerical_features()[0].get_index().value() == 5 and dangling.get_concept_arguments()[0].get_index().value() == 5
    with pytest.raises(IndexError, match=NOT_FOUND):
        dangling.syntactic_complexity()
    with pytest.raises(IndexError, match=NOT_FOUND):
        str(dangling)


def test_view_identity_across_repositories():
    dl = ext_repository()
    factory = X.RepositoryFactory()
    first, second = factory.create(dl), factory.create(dl)
    modules = [repository.get_or_create(X.ModuleData()) for repository in (first, second)]
    programs = [repository.get_or_create(X.ModuleProgramData()) for repository in (first, second)]
    for views in (modules, programs):
        assert views[0] != views[1] and views[0] < views[1]
        assert [hash(view) for view in views] == [view_hash(0, 0), view_hash(0, 1)]
    cleared = modules[0]
    first.clear()
    with pytest.raises(IndexError, match=NOT_FOUND):
        cleared.get_symbol()
    assert cleared.get_index().value() == 0 and hash(cleared) == view_hash(0, 0)


def test_programs(records):
    main, other = records.module("main", concept_features=[records.feature("Concept", "c", "(c_top)")]), records.module("other")
    first, second = X.ModuleProgramData(), X.ModuleProgramData()
    assert first == second
    assert records.intern(first) == records.intern(second) and first.index.value() == 0 and second.index.is_max()
    empty = records.program(main, [])
    assert empty.get_modules() == [] and empty.syntactic_complexity() == 0 and empty.get_entry_module() == main
    assert type(empty.get_entry_module()) is X.Module and type(empty.get_index()) is X.ModuleProgramIndex
    programs = [records.program(main, modules) for modules in ([main, other], [other, main], [main, other, main], [main, main])]
    assert len(set(programs)) == 4
    assert programs[2].get_modules() == [main, other, main] and programs[2].syntactic_complexity() == 2
    assert programs[3].syntactic_complexity() == 2 and records.program(other, [other]).syntactic_complexity() == 0
    data = X.ModuleProgramData()
    data.entry_module = X.ModuleIndex(1)
    assert data < X.ModuleProgramData() and data < make_data(X.ModuleProgramData, {"entry_module": X.ModuleIndex(1), "modules": [X.ModuleIndex(0)]})
    assert make_data(X.ModuleProgramData, {"modules": [X.ModuleIndex(0), X.ModuleIndex(9)]}) < make_data(X.ModuleProgramData, {"modules": [X.ModuleIndex(1)]})


def test_program_views_keep_the_program_alive():
    records = Records()
    main = records.module("main")
    program = records.program(main, [main, main])
    kept = [program.get_entry_module()] + program.get_modules()
    del program, main, records
    gc.collect()
    assert [view.get_name() for view in kept] == ["main"] * 3


def test_a_program_over_a_missing_entry_module_interns_and_fails_when_printed(records):
    data = X.ModuleProgramData()
    program = records.intern(data)
    assert program.get_entry_module().get_index().is_max() and program.syntactic_complexity() == 0
    for failing in (lambda: program.get_entry_module().get_name(), lambda: str(program), lambda: repr(program)):
        with pytest.raises(IndexError, match=NOT_FOUND):
            failing()
    with pytest.raises(IndexError, match=NOT_FOUND):
        records.intern(make_data(X.ModuleProgramData, {"modules": [X.ModuleIndex(4)]})).syntactic_complexity()


def indent(text, blanks):
    return "\n".join(" " * blanks + line for line in text.split("\n"))


EMPTY_MODULE = """(:module
    (:symbol main)
    (:arguments)
    (:registers)
    (:entry m0)
    (:memory)
    (:features
    )
    (:rules
    )
)"""


def test_texts_of_empty_programs_and_modules(records):
    main = records.module("main")
    assert str(main) == repr(main) == EMPTY_MODULE
    assert str(records.program(main, [])) == "(:program\n    (:entry main)\n)"
    program = records.program(main, [main, main])
    expected = "(:program\n    (:entry main)\n" + indent(EMPTY_MODULE, 4) + "\n" + indent(EMPTY_MODULE, 4) + "\n)"
    assert str(program) == repr(program) == expected and str(program) == expected


def test_module_text_sections(records):
    declarations = [
        ("numerical_arguments", "NumericalArgument", "n"),
        ("concept_arguments", "ConceptArgument", "x"),
        ("boolean_arguments", "BooleanArgument", "b"),
        ("role_arguments", "RoleArgument", "y"),
        ("role_registers", "RoleRegister", "q"),
        ("concept_registers", "ConceptRegister", "r"),
    ]
    fields = {field: [records.declaration(kind, name)] for field, kind, name in declarations}
    fields["concept_arguments"].append(records.declaration("ConceptArgument", "a b (c)", 1))
    fields["numerical_features"] = [records.feature("Numerical", "count", "(n_count (c_top))")]
    fields["concept_features"] = [records.feature("Concept", "top", "(c_top)")]
    fields["memory_states"] = [records.state("m0"), records.state("m 1")]
    module = records.module("the main", **fields)
    # Names that no bare word holds are quoted: "m 1" is one memory state.
    expected = """(:module
    (:symbol "the main")
    (:arguments (:concept x) (:concept "a b (c)") (:role y) (:boolean b) (:numerical n))
    (:registers (:concept r) (:role q))
    (:entry m0)
    (:memory m0 "m 1")
    (:features
        (:concept
            (:symbol top)
            (:expression (c_top))
        )
        (:numerical
            (:symbol count)
            (:expression (n_count (c_top)))
        )
    )
    (:rules
    )
)"""
    assert str(module) == expected and str(module) == repr(module)
    assert str(records.program(module, [module])) == '(:program\n    (:entry "the main")\n' + indent(expected, 4) + "\n)"


@pytest.fixture
def worked_example():
    """The worked example: program main over the module main with one load rule "move" from m0 to m1."""
    records = Records()
    x, r = records.declaration("ConceptArgument", "x"), records.declaration("ConceptRegister", "r")
    m0, m1 = records.state("m0"), records.state("m1")
    b = records.feature("Boolean", "b", "(b_nonempty (c_top))")
    f = records.feature("Concept", "f", "(c_top)")
    load = records.rule("ConceptLoad", conditions=[records.atom("PositiveBooleanCondition", b)], feature=f.get_index(), reg=r.get_index())
    move = records.variant("move", load)
    main = records.module("main", concept_arguments=[x], concept_registers=[r], memory_states=[m0, m1], memory_transitions=[[move]])
    return records, records.program(main, [main]), move


WORKED_EXAMPLE = """(:program
    (:entry main)
    (:module
        (:symbol main)
        (:arguments (:concept x))
        (:registers (:concept r))
        (:entry m0)
        (:memory m0 m1)
        (:features
        )
        (:rules
            (:rule
                (:symbol move)
                (:expression
                    (:source-memory m0)
                    (:target-memory m1)
                    (:load
                        (:conditions (positive b))
                        (:concept f)
                        (:register
                            (:concept r)
                        )
                    )
                )
            )
        )
    )
)"""


def test_the_worked_example(worked_example):
    _, program, move = worked_example
    assert str(program) == WORKED_EXAMPLE and repr(program) == WORKED_EXAMPLE and str(program) == WORKED_EXAMPLE
    module = program.get_entry_module()
    assert str(module) == repr(module) == "\n".join(line[4:] for line in WORKED_EXAMPLE.split("\n")[2:-1])
    assert module.get_memory_transitions() == [[move]] and type(module.get_memory_transitions()[0][0]) is X.RuleVariant


def test_transition_views_keep_the_module_alive(worked_example):
    records, program, _ = worked_example
    groups = program.get_modules()[0].get_memory_transitions()
    del records, program, worked_example
    gc.collect()
    assert groups[0][0].get_symbol() == "move" and str(groups[0][0]).startswith("(:load\n")


def group_texts():
    """(groups of (symbol, kind, source, target, fields), the expected rules block)."""
    sketch = "(:sketch\n    (:conditions)\n    (:effects)\n)"
    return [
        ([], ""),
        ([[], []], ""),
        (
            [[], [("a", "Sketch", "m0", "m1", {})], []],
            "(:rule\n    (:symbol a)\n    (:expression\n        (:source-memory m0)\n        (:target-memory m1)\n" + indent(sketch, 8) + "\n    )\n)\n",
        ),
        (
            [[("a", "Sketch", "m0", "m1", {}), ("a", "Do", "m0", "m1", {"action_name": 'a"b c'})]],
            "(:rule\n    (:symbol a)\n    (:expression\n        (:source-memory m0)\n        (:target-memory m1)\n"
            + indent(sketch, 8)
            + '\n        (:do\n            (:conditions)\n            (:action "a\\"b c")\n            (:arguments)\n            (:effects)\n        )'
            + "\n    )\n)\n",
        ),
        (
            [[("b", "Sketch", "m2", "m3", {})], [("a", "Sketch", "m0", "m1", {})]],
            "".join(
                f"(:rule\n    (:symbol {symbol})\n    (:expression\n        (:source-memory {source})\n        (:target-memory {target})\n"
                + indent(sketch, 8)
                + "\n    )\n)\n"
                for symbol, source, target in (("b", "m2", "m3"), ("a", "m0", "m1"))
            ),
        ),
    ]


@pytest.mark.parametrize("groups, rules", group_texts())
def test_the_rules_block_prints_every_non_empty_group(records, groups, rules):
    transitions = [
        [records.variant(symbol, records.rule(kind, source, target, **fields)) for symbol, kind, source, target, fields in group] for group in groups
    ]
    module = records.module("main", memory_transitions=transitions)
    expected = EMPTY_MODULE.replace("    (:rules\n    )", "    (:rules\n" + (indent(rules[:-1], 8) + "\n" if rules else "") + "    )")
    assert str(module) == expected
    assert module.get_memory_transitions() == transitions


def test_a_call_rule_prints_its_arguments_in_stored_order(records):
    features = [
        records.feature(kind, symbol, text)
        for kind, symbol, text in [("Concept", "c", "(c_top)"), ("Boolean", "b", "(b_nonempty (c_top))"), ("Numerical", "n", "(n_count (c_top))")]
    ]
    call = records.rule("Call", callee=records.symbol("other"), arguments=[feature.get_index() for feature in features])
    module = records.module("main", memory_transitions=[[records.variant("c", call)]])
    assert f"\n{' ' * 20}(:callee other)\n{' ' * 20}(:arguments c b n)\n{' ' * 16})\n" in str(module)
    assert "(:effects" not in str(module)
