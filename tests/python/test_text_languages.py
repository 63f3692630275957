"""The tables of docs/text-languages.md against what the kr library's readers know: the
constructor forms and atom words through `_keyword_probe`, which reads the reader's own tables;
the form keywords through a text of each language that uses every keyword listed, read and printed
back, and through the printed references; the classes named through the bound modules."""

import re
from pathlib import Path

import _keyword_probe as keywords
import dl_probes as probe
import duvur
import pytest
from dl_helpers import declare
from planning_helpers import PDDL
from vurevoz._vurevoz import kr

ROOT = Path(__file__).resolve().parents[2]
PAGE = (ROOT / "docs" / "text-languages.md").read_text()

# The placeholders of the arguments column and the reader's slots they stand for.
SLOTS = {
    "CONCEPT": "concept",
    "ROLE": "role",
    "BOOLEAN": "boolean",
    "NUMERICAL": "numerical",
    "CONCEPT_OR_ROLE": "concept_or_role",
    '"PREDICATE"': "name",
    '"OBJECT"': "name",
    '"OBJECT"...': "names",
    "REGISTER": "name",
    "ARGUMENT": "name",
    "N": "number",
    "true|false": "truth",
    "[true|false]": "optional_truth",
}
FAMILIES = {"base": kr.dl.base.semantics, "ext": kr.dl.ext.semantics, "uns": kr.dl.uns.semantics}
HEADINGS = {"base": "Base constructors", "ext": "Ext constructors", "uns": "Uns constructors"}


def section(title):
    """The text under the heading `title` up to the next heading of its level or above."""
    heading = re.search(rf"^(#+) {re.escape(title)}$", PAGE, re.M)
    assert heading, title
    following = re.compile(rf"^#{{1,{len(heading.group(1))}}} ", re.M).search(PAGE, heading.end())
    return PAGE[heading.end() : following.start() if following else len(PAGE)]


def tables(text):
    """The tables of `text`, each a list of rows (dicts by header), code marks removed."""

    def cells(line):
        return [cell.strip().replace("\\|", "|") for cell in re.split(r"(?<!\\)\|", line.strip())[1:-1]]

    found = []
    for block in re.findall(r"(?:^\|.*\n)+", text, re.M):
        lines = block.splitlines()
        header = cells(lines[0])
        found.append([dict(zip(header, cells(line))) for line in lines[2:]])
    return found


def code(cell):
    """The code spans of a cell, in order."""
    return re.findall(r"`([^`]+)`", cell)


def constructor_rows(family):
    rows = next(t for t in tables(section(HEADINGS[family])) if "arguments" in t[0])
    return [{**row, "keyword": code(row["keyword"])[0], "arguments": code(row["arguments"])[0], "example": code(row["example"])[0]} for row in rows]


def documented_forms(family):
    """(keyword, category, slots, class name) of every documented form of the family."""
    rows = constructor_rows("base") + ([] if family == "base" else constructor_rows(family))
    forms = set()
    for row in rows:
        words = row["arguments"].removeprefix("(").removesuffix(")").split()
        assert words[0] == row["keyword"], row
        slots = tuple(SLOTS[word] for word in words[1:])
        forms |= {(row["keyword"], row["makes"], slots, name) for name in code(row["classes"])}
    return forms


@pytest.mark.parametrize("family", FAMILIES)
def test_the_constructor_tables_are_the_forms_the_reader_knows(family):
    known = keywords.constructor_forms(family)
    assert documented_forms(family) == {(f["keyword"], f["category"], tuple(f["slots"]), f["cls"].__name__) for f in known}
    assert all(getattr(FAMILIES[family], f["cls"].__name__) is f["cls"] for f in known)


def blocks_with_constants():
    text = (PDDL / "blocks4ops" / "domain.pddl").read_text()
    return duvur.PlanningDomain.from_text(text.replace("(:types block)", "(:types block)\n  (:constants a b - block)"))


@pytest.fixture(scope="module")
def readers():
    """The constructor reader of each family over the page's domain; the Ext repository declares
    the registers and arguments that the examples name."""
    domain = blocks_with_constants()
    ext = kr.dl.ext.ConstructorRepositoryFactory().create(domain)
    for declaration, name in [
        ("ConceptRegister", "r"),
        ("RoleRegister", "q"),
        ("ConceptArgument", "x"),
        ("RoleArgument", "e"),
        ("BooleanArgument", "flag"),
        ("NumericalArgument", "n"),
    ]:
        declare(ext, declaration, name)
    repositories = {
        "base": (probe.parse_base, kr.dl.base.semantics.ConstructorRepositoryFactory().create(domain)),
        "ext": (probe.parse_ext, ext),
        "uns": (probe.parse_uns, kr.dl.uns.ConstructorRepositoryFactory().create(domain)),
    }
    return {family: (lambda text, parse=parse, repository=repository: parse(text, repository)) for family, (parse, repository) in repositories.items()}


EXAMPLES = [(family, row) for family in FAMILIES for row in constructor_rows("base")] + [
    (family, row) for family in ("ext", "uns") for row in constructor_rows(family)
]


@pytest.mark.parametrize(("family", "row"), EXAMPLES, ids=[f"{family}-{row['example']}" for family, row in EXAMPLES])
def test_each_constructor_example_reads_as_its_row_says_and_prints_as_written(readers, family, row):
    constructor = readers[family](row["example"])
    assert type(probe.held(constructor)).__name__ in code(row["classes"])
    assert type(constructor).__name__ == row["makes"].capitalize()
    assert str(constructor) == row["example"]


# Each language: its section, the reader of its example (a code block of the language's name),
# and what it prints.
def read_sketch(text, domain):
    return kr.ps.base.dl.parse_sketch(text, domain, kr.DomainContext(domain).base_repository)


def read_program(text, domain):
    return kr.ps.ext.dl.parse_module_program(text, domain, kr.DomainContext(domain).ext_repository)


def read_classifier(text, domain):
    return kr.uns.dl.parse_classifier(text, domain, kr.DomainContext(domain).uns_repository)


LANGUAGES = {
    "sketch": ("Sketches", read_sketch),
    "program": ("Modules and module programs", read_program),
    "classifier": ("Classifiers", read_classifier),
}
ATOMS = set(keywords.condition_words()) | set(keywords.effect_words())


def example(language):
    return re.search(rf"^```{language}\n(.*?)^```$", section(LANGUAGES[language][0]), re.M | re.S).group(1)


def form_keywords(text):
    """The keywords that open forms in `text`, constructors and atoms left out."""
    words = set(re.findall(r"\(\s*(:?[a-z][\w-]*)", text))
    return {word for word in words if word not in ATOMS and not re.match(r"[crbn]_", word)}


def listed_keywords(language):
    """The first column of the language's keyword tables."""
    return {code(row["keyword"])[0] for table in tables(section(LANGUAGES[language][0])) if "keyword" in table[0] for row in table}


def fixture_domain(name):
    return duvur.PlanningDomain.from_file(str(PDDL / name / "domain.pddl"))


def references(language):
    """The printed texts of the language's references, each over its fixture domain."""
    if language == "sketch":
        texts = []
        for name in ("gripper", "delivery", "blocks3ops", "spanner"):
            domain = fixture_domain(name)
            create = getattr(kr.ps.base.dl.SketchFactory, f"create_{name}_ferolt_et_al_aaai2021")
            texts.append(str(create(domain, kr.DomainContext(domain).base_repository)))
        return texts
    domain = fixture_domain("blocks4ops")
    if language == "program":
        return [str(kr.ps.ext.dl.ModuleFactory.create_vashe_et_al_icaps2024_program(domain, kr.DomainContext(domain).ext_repository))]
    return [str(kr.uns.dl.ClassifierFactory.create_empty(kr.DomainContext(domain).uns_repository))]


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_example_of_a_language_reads_uses_every_keyword_listed_and_prints_them_back(language):
    text = example(language)
    printed = str(LANGUAGES[language][1](text, blocks_with_constants()))
    assert form_keywords(text) == listed_keywords(language)
    assert form_keywords(printed) == listed_keywords(language)


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_references_use_only_keywords_listed(language):
    for text in references(language):
        assert form_keywords(text) <= listed_keywords(language)


def atom_rows():
    return next(t for t in tables(section("Sketches")) if "word" in t[0])


def test_the_atom_table_is_the_readers_words_and_the_condition_and_effect_classes():
    rows = atom_rows()
    assert {code(row["word"])[0] for row in rows if row["in"] == "conditions"} == set(keywords.condition_words())
    assert {code(row["word"])[0] for row in rows if row["in"] == "effects"} == set(keywords.effect_words())
    documented = {name for row in rows for name in code(row["classes"])}
    for module in (kr.ps.base.dl, kr.ps.ext.dl):
        assert documented == {name for name in vars(module) if re.fullmatch(r"[A-Z]\w*(Condition|Effect)", name)}


def test_the_body_table_names_every_module_rule_class():
    bodies = next(t for t in tables(section("Modules and module programs")) if "what it does" in t[0])
    assert {name for row in bodies for name in code(row["classes"])} == {name for name in vars(kr.ps.ext) if name.endswith("Rule")}
    assert {code(row["keyword"])[0] for row in bodies} <= listed_keywords("program")


@pytest.mark.parametrize(("language", "module"), [("sketch", kr.ps.base.dl), ("program", kr.ps.ext.dl)])
def test_the_example_declares_a_feature_of_every_feature_class(language, module):
    declared = set(re.findall(r"\(:(\w+)\s*\(:symbol\s+[^()]*\)\s*\(:expression\s*\([crbn]_", example(language)))
    classes = {name for name in vars(module) if re.fullmatch(r"(?!Concrete)[A-Z][a-z]+Feature", name)}
    assert {kind.capitalize() + "Feature" for kind in declared} == classes


def test_the_grammar_example_reads():
    domain = blocks_with_constants()
    text = re.search(r"^```grammar\n(.*?)^```$", section("Feature grammars"), re.M | re.S).group(1)
    grammar = kr.dl.base.parse_grammar(text, domain.get_domain(), kr.dl.base.grammar.ConstructorRepositoryFactory().create(domain))
    assert str(grammar).count("\n") > 4


def test_the_register_bound_is_the_readers_with_its_texts():
    row = next(
        row for table in tables(section("Modules and module programs")) if "holds" in table[0] for row in table if code(row["keyword"]) == [":registers"]
    )
    documented = re.findall(r'"([^"]+)"', row["holds"])
    refusals = []
    for category in ("concept", "role"):
        four = " ".join(f"(:{category} r{i})" for i in range(4))
        text = f"(:module (:symbol m) (:arguments) (:registers {four}) (:entry s0) (:memory s0) (:features) (:rules))"
        read_program(f"(:program (:entry m) {text})", blocks_with_constants())
        with pytest.raises(kr.InvalidExpressionError) as caught:
            read_program(f"(:program (:entry m) {text.replace(four, four + f' (:{category} r4)')})", blocks_with_constants())
        refusals.append(str(caught.value))
    assert refusals == documented
