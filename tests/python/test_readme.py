"""The Python blocks of README.md run as written, from the repository's root: each section's
blocks in order in one namespace, after the blocks of the section that its text says they run
after ("... run after the block of [Section](#anchor)"); and all of them in order in one
session, as a reader who pastes the whole README into one interpreter runs them. The
serialization section's helper also serves the module lists of every family in one registry."""

import json
import re
from pathlib import Path

import pytest
from redozurarov.serialization import Dictionaries

ROOT = Path(__file__).resolve().parents[2]
README = ROOT / "README.md"

HEADING = re.compile(r"^## (.+)$", re.M)
BLOCK = re.compile(r"^```python\n(.*?)^```$", re.M | re.S)
AFTER = re.compile(r"runs?\s+after\s+the\s+blocks?\s+of\s+\[([^\]]+)\]\(#[^)]*\)")


def sections():
    """(title, text) of each second-level section, in order."""
    text = README.read_text()
    headings = list(HEADING.finditer(text))
    return [(h.group(1).strip(), text[h.end() : (headings[i + 1].start() if i + 1 < len(headings) else len(text))]) for i, h in enumerate(headings)]


SECTIONS = dict(sections())
WITH_BLOCKS = [title for title, text in SECTIONS.items() if BLOCK.search(text)]


def run_section(title, namespace):
    """Runs the blocks of `title` into `namespace`, first those of the section it runs after."""
    text = SECTIONS[title]
    before = AFTER.search(text)
    if before:
        named = " ".join(before.group(1).split())
        assert named in SECTIONS, f"{title!r} runs after an unknown section {named!r}"
        run_section(named, namespace)
    for number, block in enumerate(BLOCK.findall(text), 1):
        exec(compile(block, f"README.md, {title}, block {number}", "exec"), namespace)


def test_the_readme_has_python_blocks_in_several_sections():
    assert len(WITH_BLOCKS) > 3


@pytest.mark.parametrize("title", WITH_BLOCKS)
def test_the_blocks_of_a_section_run(title, monkeypatch, capsys):
    monkeypatch.chdir(ROOT)
    run_section(title, {"__name__": "readme"})
    assert capsys.readouterr().out


def test_every_block_runs_in_one_session_in_order(monkeypatch, capsys):
    monkeypatch.chdir(ROOT)
    namespace = {"__name__": "readme"}
    for title in WITH_BLOCKS:
        for number, block in enumerate(BLOCK.findall(SECTIONS[title]), 1):
            exec(compile(block, f"README.md, {title}, block {number}", "exec"), namespace)
    assert capsys.readouterr().out


def test_the_sections_named_as_earlier_ones_exist():
    for title, text in SECTIONS.items():
        for named in AFTER.findall(text):
            assert list(SECTIONS).index(" ".join(named.split())) < list(SECTIONS).index(title)


def test_the_serialization_helper_serves_the_lists_of_all_families_in_one_registry(monkeypatch):
    """The families' modules hold classes of one name (each semantics module its `Concept`, ...):
    one registry over every list that the README names takes each class once, under a name of
    its own, and a value of each family serializes into it."""
    monkeypatch.chdir(ROOT)
    namespace = {"__name__": "readme"}
    run_section("Serialization to JSON and back", namespace)
    modules = dict.fromkeys(module for name in ("SKETCHES", "PROGRAMS", "CLASSIFIERS", "GRAPHS") for module in namespace[name])
    dictionaries = Dictionaries()
    registered = namespace["register_tables"](dictionaries, *modules)
    assert len(set(registered.values())) == len(registered)
    assert {"kr.dl.base.semantics.Concept", "kr.dl.ext.semantics.Concept", "kr.dl.uns.semantics.Concept"} <= registered.keys()
    references = [namespace["serialization"].serialize(dictionaries, namespace[value]) for value in ("sketch", "gripper_program", "classifier")]
    assert references == ["Sketch:0", "ModuleProgram:0", "Classifier:0"]


def set_up_commands():
    """The commands of the first shell block, comments left out."""
    block = re.search(r"^```sh\n(.*?)^```$", README.read_text(), re.M | re.S).group(1)
    return [line.split("#")[0] for line in block.splitlines() if not line.lstrip().startswith("#")]


def test_the_set_up_block_builds_by_one_road():
    """The first shell block compiles once: `pip install .` or the demo script, not both in a row."""
    commands = set_up_commands()
    roads = [road for road in ("pip install .", "scripts/demo.sh", "scripts/test.sh") if any(road in command for command in commands)]
    assert len(roads) == 1, roads


def test_the_set_up_block_pasted_whole_asks_nothing():
    """apt-get asks before it installs and takes the next pasted line as the answer: each of its
    installs says yes beforehand."""
    installs = [part.split() for command in set_up_commands() for part in command.split("&&") if "apt-get install" in part]
    assert installs
    assert all("-y" in words for words in installs), installs


def label_table():
    """(label, the table names of its row) of the README's table of what graph labels fill."""
    text = README.read_text()
    table = text[text.index("| label | the tables its rows fill |") :].split("\n\n", 1)[0]
    rows = [line.split(" | ") for line in table.splitlines()[2:]]
    return [(label.strip("| `"), re.findall(r"`([\w.]+)`", tables)) for label, tables in rows]


def test_the_tables_that_graph_labels_fill_are_those_the_readme_names(monkeypatch):
    """Every table that a row names is filled by serializing one such label of the section's
    graphs; the tables of a state and of a transition, which the other rows refer to, are named
    whole."""
    monkeypatch.chdir(ROOT)
    namespace = {"__name__": "readme"}
    run_section("Serialization to JSON and back", namespace)
    by_class = {}
    for graph, modules in (("state_graph", "GRAPHS"), ("annotated", "GRAPHS"), ("sketch_graph", "SKETCHES"), ("program_graph", "PROGRAMS")):
        labels = namespace["labels"](namespace[graph].get_forward_graph() if graph in ("state_graph", "annotated") else namespace[graph])
        for label in labels:
            by_class.setdefault(type(label), (label, namespace["GRAPHS"] + namespace[modules]))
    filled = {}
    for cls, (label, modules) in by_class.items():
        _, text = namespace["write"]([label], *modules)
        filled[f"{cls.__module__.removeprefix('vurevoz._vurevoz.')}.{cls.__name__}"] = set(json.loads(text))
    vertex, _ = by_class[next(cls for cls in by_class if cls.__name__ == "GroundStateGraphVertexLabel")]
    _, text = namespace["write"]([vertex.state], *namespace["GRAPHS"])
    filled["a state, which every vertex label holds"] = set(json.loads(text))
    rows = dict(label_table())
    assert rows.keys() == filled.keys()
    for label, names in rows.items():
        assert set(names) <= filled[label], label
    for whole in ("a state, which every vertex label holds", "datasets.StateGraphEdgeLabel"):
        assert set(rows[whole]) == filled[whole]


def test_the_readme_names_every_package_that_the_set_up_scripts_install():
    """Each Debian package of scripts/setup.sh, which demo.sh and test.sh run, is named in the
    README's paragraph on what they install."""
    packages = re.search(r"^apt_packages=\((.*)\)$", (ROOT / "scripts" / "setup.sh").read_text(), re.M).group(1).split()
    text = README.read_text()
    paragraph = text[text.index("The set-up scripts do the same into") :].split("\n\n", 1)[0]
    assert [package for package in packages if package not in paragraph] == []
