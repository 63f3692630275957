"""Tables of the rule variants, module rule kinds, memory states, module symbols, modules and module
programs of `kr.ps.ext`: the reference program's rows, every rule kind, modules and programs built
through their data, selections and failures."""

import pytest
from ext_policy_helpers import Records
from module_helpers import module_setting
from planning_helpers import load
from serialization_helpers import BASE_COLUMNS, EXT_CLASSES, EXT_MODULE_TABLES, EXT_POLICY_TABLES, UNREGISTERED, policy_registry
from vurevoz._vurevoz import kr, serialization

X, XD, E = kr.ps.ext, kr.ps.ext.dl, kr.dl.ext
FAILED = "^Serialization failed; create a new dictionary registry$"
NOT_FOUND = "^Symbol index not found in local repository.$"
COLUMNS = {cls: columns for cls, columns in EXT_MODULE_TABLES}
RULE_KINDS = [cls for cls, _ in EXT_MODULE_TABLES[1:8]]
CONCEPT, ROLE = '(c_atomic_state "clear")', '(r_atomic_state "on")'
BOOLEAN, NUMERICAL = '(b_nonempty (c_atomic_state "holding"))', '(n_count (c_atomic_state "ontable"))'


def registry(fields=None, skip=(), project=None):
    """Every Ext policy table (prefix `Name:`), the Ext constructor tables (`Name#`), the
    declarations of `kr.dl.ext` (`Name$`), objects and predicates, but the prefixes in `skip`; the
    selections of `fields` and the projections of `project` by class name."""
    dictionaries = policy_registry(EXT_POLICY_TABLES, E.semantics, skip=[prefix[:-1] for prefix in skip if prefix.endswith(":")])
    for cls, _ in EXT_MODULE_TABLES:
        name = cls.__name__
        if name + ":" not in skip:
            serialization.register_table(dictionaries, cls, name + "s", name + ":", (fields or {}).get(name), (project or {}).get(name))
    for cls, _ in EXT_CLASSES:
        prefix = cls.__name__ + ("#" if cls.__module__.endswith("semantics") else "$")
        if cls.__name__ not in BASE_COLUMNS and prefix not in skip:
            serialization.register_table(dictionaries, cls, prefix + "s", prefix)
    return dictionaries


def table(dictionaries, cls):
    return serialization.table(dictionaries, cls)


def row(dictionaries, reference):
    """The row that `reference` ("Module:3") names, in the table of the policy class of its prefix."""
    name, number = reference.split(":")
    return table(dictionaries, getattr(X, name, None) or getattr(XD, name))[int(number)]


def column_value(dictionaries, view, column):
    """What the view's getter for `column` gives, each view as its reference text."""
    getter = {"name": "get_name", "register": "get_register"}.get(column, "get_" + column)
    if column == "arguments":
        getter = "get_call_arguments" if isinstance(view, X.CallRule) else "get_action_arguments"
    value = getattr(view, getter)()

    def text(item):
        return item if isinstance(item, str) else serialization.serialize(dictionaries, item)

    if column == "memory_transitions":
        return [[text(rule) for rule in group] for group in value]
    return [text(item) for item in value] if isinstance(value, list) else text(value)


def sizes(dictionaries):
    return {cls.__name__: len(table(dictionaries, cls)) for cls, _ in EXT_POLICY_TABLES + EXT_MODULE_TABLES}


def test_the_reference_program_rows_name_what_its_views_name():
    planning_domain, repository = module_setting()
    program = XD.ModuleFactory.create_vashe_et_al_icaps2024_program(planning_domain, repository)
    dictionaries = registry()
    assert serialization.serialize(dictionaries, program) == "ModuleProgram:0"
    written = sizes(dictionaries)
    # The entry module and all it names first, then the list (the entry module again among them).
    entry, modules = program.get_entry_module(), program.get_modules()
    assert table(dictionaries, X.ModuleProgram) == [{"entry_module": "Module:0", "modules": [serialization.serialize(dictionaries, m) for m in modules]}]
    assert entry in modules and table(dictionaries, X.ModuleSymbol)[0] == {"name": entry.get_name()}
    assert written["Module"] == len(modules)
    # Every row, down to the rule kinds, holds the references that serializing its parts directly gives.
    kinds = set()
    for module in modules:
        module_row = row(dictionaries, serialization.serialize(dictionaries, module))
        assert list(module_row) == COLUMNS[X.Module]
        assert module_row == {column: column_value(dictionaries, module, column) for column in COLUMNS[X.Module]}
        for variant in (rule for group in module.get_memory_transitions() for rule in group):
            rule = variant.get_variant()
            kinds.add(type(rule))
            variant_row = row(dictionaries, serialization.serialize(dictionaries, variant))
            assert variant_row == {"symbol": variant.get_symbol(), "variant": serialization.serialize(dictionaries, rule)}
            assert variant_row["variant"].startswith(type(rule).__name__ + ":")
            rule_row = row(dictionaries, variant_row["variant"])
            assert rule_row == {column: column_value(dictionaries, rule, column) for column in COLUMNS[type(rule)]}
    assert kinds == {X.ConceptLoadRule, X.DoRule, X.CallRule}
    assert sizes(dictionaries) == written
    # A call's arguments are the concept features the call names.
    for call in table(dictionaries, X.CallRule):
        assert all(argument.startswith("ConceptFeature:") for argument in call["arguments"])


@pytest.fixture
def records():
    return Records(planning_domain=load("blocks4ops", "p3.pddl").domain)


def kind_fields(records, stem):
    """The fields that rule kind `stem` adds, and the columns they give in a fresh registry where
    the rule's condition and effect already wrote the Boolean feature b."""
    b = records.feature("Boolean", "b", BOOLEAN)
    if stem in ("ConceptLoad", "ConceptChoose", "RoleLoad", "RoleChoose"):
        category = stem[: -len("Load")] if stem.endswith("Load") else stem[: -len("Choose")]
        feature = records.feature(category, "f", CONCEPT if category == "Concept" else ROLE)
        fields = {"feature": feature.get_index(), "reg": records.register(category, "r")}
        return fields, {"feature": f"{category}Feature:0", "register": f"{category}Register$0"}
    if stem == "Do":
        x, y = records.feature("Concept", "x", CONCEPT), records.feature("Concept", "y", '(c_atomic_state "ontable")')
        fields = {"action_name": "pick-up", "arguments": [y.get_index(), x.get_index(), y.get_index()]}
        return fields, {"action_name": "pick-up", "arguments": ["ConceptFeature:0", "ConceptFeature:1", "ConceptFeature:0"]}
    if stem == "Call":
        x, r, n = records.feature("Concept", "x", CONCEPT), records.feature("Role", "r", ROLE), records.feature("Numerical", "n", NUMERICAL)
        arguments = [n, x, b, r, x]
        fields = {"callee": records.symbol("other"), "arguments": [feature.get_index() for feature in arguments]}
        expected = ["NumericalFeature:0", "ConceptFeature:0", "BooleanFeature:0", "RoleFeature:0", "ConceptFeature:0"]
        return fields, {"callee": "ModuleSymbol:0", "arguments": expected}
    if stem == "EmptyCall":
        return {"callee": records.symbol("other"), "arguments": []}, {"callee": "ModuleSymbol:0", "arguments": []}
    return {}, {}


@pytest.mark.parametrize("stem", ["ConceptLoad", "RoleLoad", "Sketch", "Do", "Call", "EmptyCall", "ConceptChoose", "RoleChoose"])
def test_a_rule_variant_points_to_the_row_of_its_kind(records, stem):
    kind = "Call" if stem == "EmptyCall" else stem
    cls = getattr(X, kind + "Rule")
    fields, kind_columns = kind_fields(records, stem)
    b = records.feature("Boolean", "b", BOOLEAN)
    fields["conditions"] = [records.atom("PositiveBooleanCondition", b)]
    if kind != "Call":
        fields["effects"] = [records.atom("NegativeBooleanEffect", b)]
    rule = records.rule(kind, **fields)
    dictionaries = registry()
    assert serialization.serialize(dictionaries, records.variant("the rule", rule)) == "RuleVariant:0"
    assert table(dictionaries, X.RuleVariant) == [{"symbol": "the rule", "variant": f"{kind}Rule:0"}]
    effects = {} if kind == "Call" else {"effects": ["EffectVariant:0"]}
    expected = {"source": "MemoryState:0", "target": "MemoryState:1", "conditions": ["ConditionVariant:0"], **effects, **kind_columns}
    [written] = table(dictionaries, cls)
    assert written == expected and list(written) == COLUMNS[cls]
    assert table(dictionaries, X.MemoryState) == [{"name": "m0"}, {"name": "m1"}]
    assert table(dictionaries, XD.BooleanFeature) == [{"variant": "ConcreteBooleanFeature:0"}]
    assert all(table(dictionaries, other) == [] for other in RULE_KINDS if other is not cls)


def test_one_memory_state_as_source_and_target_has_one_row(records):
    rule = records.rule("Sketch", source="loop", target="loop")
    dictionaries = registry()
    serialization.serialize(dictionaries, rule)
    assert table(dictionaries, X.SketchRule) == [{"source": "MemoryState:0", "target": "MemoryState:0", "conditions": [], "effects": []}]
    assert table(dictionaries, X.MemoryState) == [{"name": "loop"}]


def test_a_module_keeps_its_lists_and_writes_its_sets_in_index_order(records):
    # x has the lower index, y the lower identifier: a module's k-th argument of a category has the identifier k.
    x, y = records.declaration("ConceptArgument", "x", 1), records.declaration("ConceptArgument", "y", 0)
    b = records.declaration("BooleanArgument", "b")
    r, q = records.declaration("ConceptRegister", "r"), records.declaration("RoleRegister", "q")
    first, second = records.feature("Concept", "first", CONCEPT), records.feature("Concept", "second", '(c_atomic_state "ontable")')
    states = [records.state(name) for name in ("m0", "m1", "m2")]
    # The variants of one group share its symbol and memory states.
    variants = [
        records.variant(symbol, records.rule(kind, target=target))
        for symbol, kind, target in (("v2", "Sketch", "m2"), ("v1", "Sketch", "m1"), ("v2", "Do", "m2"))
    ]
    module = records.module(
        concept_arguments=[y, x],
        boolean_arguments=[b],
        concept_registers=[r, r],
        role_registers=[q],
        concept_features=[second, first, second],
        memory_states=[states[2], states[0], states[2]],
        memory_transitions=[[variants[2], variants[0]], [], [variants[1]]],
    )
    dictionaries = registry()
    # The second feature, written first, has row 0; the module's set lists its features by index.
    assert serialization.serialize(dictionaries, second) == "ConceptFeature:0"
    assert serialization.serialize(dictionaries, module) == "Module:0"
    assert table(dictionaries, X.Module) == [
        {
            "symbol": "ModuleSymbol:0",
            "concept_arguments": ["ConceptArgument$0", "ConceptArgument$1"],
            "role_arguments": [],
            "boolean_arguments": ["BooleanArgument$0"],
            "numerical_arguments": [],
            "concept_registers": ["ConceptRegister$0", "ConceptRegister$0"],
            "role_registers": ["RoleRegister$0"],
            "concept_features": ["ConceptFeature:1", "ConceptFeature:0"],
            "role_features": [],
            "boolean_features": [],
            "numerical_features": [],
            "entry_memory_state": "MemoryState:0",
            "memory_states": ["MemoryState:0", "MemoryState:1"],
            "memory_transitions": [["RuleVariant:0", "RuleVariant:1"], [], ["RuleVariant:2"]],
        }
    ]
    assert table(dictionaries, E.ConceptArgument) == [{"name": "y", "identifier": 0}, {"name": "x", "identifier": 1}]
    # Memory states in column order: the entry m0, then m2 of the set, then the rules' states.
    assert [state["name"] for state in table(dictionaries, X.MemoryState)] == ["m0", "m2", "m1"]
    assert [variant["symbol"] for variant in table(dictionaries, X.RuleVariant)] == ["v2", "v2", "v1"]


def test_programs_name_their_entry_module_and_their_modules(records):
    main, other = records.module("main"), records.module("other")
    dictionaries = registry()
    assert serialization.serialize(dictionaries, records.program(main, [other, main])) == "ModuleProgram:0"
    assert serialization.serialize(dictionaries, records.program(other, [])) == "ModuleProgram:1"
    assert table(dictionaries, X.ModuleProgram) == [
        {"entry_module": "Module:0", "modules": ["Module:1", "Module:0"]},
        {"entry_module": "Module:1", "modules": []},
    ]
    assert [module["symbol"] for module in table(dictionaries, X.Module)] == ["ModuleSymbol:0", "ModuleSymbol:1"]


def test_a_selection_restricts_the_keys_never_their_order(records):
    b = records.feature("Boolean", "b", BOOLEAN)
    variant = records.variant(
        "load", records.rule("ConceptLoad", conditions=[records.atom("PositiveBooleanCondition", b)], reg=records.register("Concept", "r"))
    )
    module = records.module(memory_transitions=[[variant]], boolean_features=[b])
    fields = {"Module": ["memory_transitions", "symbol"], "ConceptLoadRule": ["reg", "effects", "source"], "RuleVariant": [X.RuleVariant.Fields.variant]}
    dictionaries = registry(fields)
    serialization.serialize(dictionaries, module)
    assert table(dictionaries, X.Module) == [{"symbol": "ModuleSymbol:0", "memory_transitions": [["RuleVariant:0"]]}]
    assert list(table(dictionaries, X.Module)[0]) == ["symbol", "memory_transitions"]
    # "reg" is no column: it selects nothing.
    assert table(dictionaries, X.RuleVariant) == [{"variant": "ConceptLoadRule:0"}]
    assert table(dictionaries, X.ConceptLoadRule) == [{"source": "MemoryState:0", "effects": []}]
    assert table(dictionaries, XD.BooleanFeature) == table(dictionaries, E.ConceptRegister) == []
    # Without "memory_transitions" no rule row is written.
    dictionaries = registry({"Module": ["symbol", "entry_memory_state"]})
    serialization.serialize(dictionaries, module)
    assert table(dictionaries, X.Module) == [{"symbol": "ModuleSymbol:0", "entry_memory_state": "MemoryState:0"}]
    assert table(dictionaries, X.RuleVariant) == table(dictionaries, X.ConceptLoadRule) == table(dictionaries, XD.BooleanFeature) == []


def test_call_rule_fields_accept_effects_and_reg_and_projections_write_them(records):
    call = records.rule("Call", callee=records.symbol("other"))
    dictionaries = registry({"CallRule": ["effects", "reg", X.CallRule.Fields.callee]})
    serialization.serialize(dictionaries, call)
    assert table(dictionaries, X.CallRule) == [{"callee": "ModuleSymbol:0"}]
    dictionaries = registry(project={"ConceptLoadRule": lambda rule: {"reg": rule.get_register().get_name(), "effects": 0}})
    serialization.serialize(dictionaries, records.rule("ConceptLoad", reg=records.register("Concept", "r")))
    assert table(dictionaries, X.ConceptLoadRule) == [{"reg": "r", "effects": 0}]


def missing(kind, category):
    return f"zub::View<zub::Index<talvo::kr::dl::{kind}<talvo::kr::dl::{category}Tag> >, talvo::kr::dl::BasicConstructorRepository<talvo::kr::ExtFamilyTag> >"


@pytest.mark.parametrize(
    "skip, make, name",
    [
        (
            "ConceptRegister$",
            lambda r: r.rule("ConceptLoad", feature=r.feature("Concept", "f", CONCEPT).get_index(), reg=r.register("Concept", "r")),
            missing("Register", "Concept"),
        ),
        ("RoleRegister$", lambda r: r.module(role_registers=[r.declaration("RoleRegister", "q")]), missing("Register", "Role")),
        ("NumericalArgument$", lambda r: r.module(numerical_arguments=[r.declaration("NumericalArgument", "n")]), missing("Argument", "Numerical")),
        ("MemoryState:", lambda r: r.program(r.module(), []), "zub::View<zub::Index<talvo::kr::ps::ext::MemoryState>, talvo::kr::ps::BasicRepository<"),
        (
            "SketchRule:",
            lambda r: r.module(memory_transitions=[[r.variant("s", r.rule("Sketch"))]]),
            "zub::View<zub::Index<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::SketchTag> >, ",
        ),
    ],
)
def test_a_missing_nested_table_fails_the_registry(records, skip, make, name):
    value = make(records)
    dictionaries = registry(skip=[skip])
    with pytest.raises(ValueError) as caught:
        serialization.serialize(dictionaries, value)
    assert str(caught.value).startswith(UNREGISTERED + name)
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.serialize(dictionaries, value)


def test_a_module_over_a_missing_symbol_fails_only_when_its_symbol_is_selected(records):
    data = records.module_data()
    data.symbol = X.ModuleSymbolIndex(7)
    module = records.intern(data)
    assert serialization.serialize(registry({"Module": ["entry_memory_state"]}), module) == "Module:0"
    dictionaries = registry()
    with pytest.raises(IndexError, match=NOT_FOUND):
        serialization.serialize(dictionaries, module)
    with pytest.raises(RuntimeError, match=FAILED):
        serialization.table(dictionaries, X.Module)
