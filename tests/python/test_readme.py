"""The Python blocks of README.md run as written, from the repository's root: each section's
blocks in order in one namespace, after the blocks of the section that its text says they run
after ("... run after the block of [Section](#anchor)"); and all of them in order in one
session, as a reader who pastes the whole README into one interpreter runs them. The
serialization section's helper also serves the module lists of every family in one registry,
and the section's tables of the tables that graph labels and kinds of task fill, and of the
names that refuse labels, hold for ground and lifted graphs and for tasks of each kind."""

import json
import re
from pathlib import Path

import pytest
from planning_helpers import SAMPLES, load_folder
from redozurarov.serialization import Dictionaries
from sanitizers import skip_where_the_margin_exceeds_the_smallest_thread
from search_helpers import search_context, task_context
from vurevoz import datasets, kr, serialization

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


# The child: runs the blocks of each section as the test above does, on a thread of the smallest
# stack that Python allows, and prints each section's outcome: "ran" or its exception.
ON_THE_SMALLEST_THREAD = """
import contextlib, io, json, os, sys, threading
tests, helpers, root = sys.argv[1:4]
sys.path[:0] = [tests, helpers]
os.chdir(root)
import test_readme

outcomes = {}

def run():
    for title in test_readme.WITH_BLOCKS:
        try:
            with contextlib.redirect_stdout(io.StringIO()):
                test_readme.run_section(title, {"__name__": "readme"})
            outcomes[title] = "ran"
        except Exception as error:
            outcomes[title] = f"{type(error).__name__}: {error}"

threading.stack_size(32 * 1024)
thread = threading.Thread(target=run)
thread.start()
thread.join()
print(json.dumps(outcomes))
"""


@skip_where_the_margin_exceeds_the_smallest_thread
def test_the_blocks_of_every_section_run_on_the_smallest_thread(run_python):
    """As the README says of them: on a thread of 32 KiB, its texts read and print and its values
    serialize, though their rows nest a dozen and more levels deep, each within its parent's."""
    result = run_python(ON_THE_SMALLEST_THREAD, ROOT / "tests" / "python", ROOT / "tests" / "python" / "helpers", ROOT)
    assert result.returncode == 0, result.stderr[-2000:]
    assert json.loads(result.stdout) == dict.fromkeys(WITH_BLOCKS, "ran")


def test_the_sections_named_as_earlier_ones_exist():
    for title, text in SECTIONS.items():
        for named in AFTER.findall(text):
            assert list(SECTIONS).index(" ".join(named.split())) < list(SECTIONS).index(title)


@pytest.fixture(scope="module")
def section():
    """The namespace of the serialization section's blocks, run once from the repository's root."""
    namespace = {"__name__": "readme"}
    with pytest.MonkeyPatch.context() as patch:
        patch.chdir(ROOT)
        run_section("Serialization to JSON and back", namespace)
    return namespace


def test_the_serialization_helper_serves_the_lists_of_all_families_in_one_registry(section):
    """The families' modules hold classes of one name (each semantics module its `Concept`, ...):
    one registry over every list that the README names takes each class once, under a name of
    its own, and a value of each family serializes into it."""
    modules = dict.fromkeys(module for name in ("SKETCHES", "PROGRAMS", "CLASSIFIERS", "GRAPHS") for module in section[name])
    dictionaries = Dictionaries()
    registered = section["register_tables"](dictionaries, *modules)
    assert len(set(registered.values())) == len(registered)
    assert {"kr.dl.base.semantics.Concept", "kr.dl.ext.semantics.Concept", "kr.dl.uns.semantics.Concept"} <= registered.keys()
    references = [section["serialization"].serialize(dictionaries, section[value]) for value in ("sketch", "gripper_program", "classifier")]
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


def table_rows(header):
    """The cells of each row of the README's table whose first line is `header`."""
    text = README.read_text()
    table = text[text.index(header) :].split("\n\n", 1)[0]
    return [[cell.strip() for cell in line.strip().strip("|").split(" | ")] for line in table.splitlines()[2:]]


def names(cell):
    """The table names of a cell, those written in backquotes."""
    return set(re.findall(r"`([\w.]+)`", cell))


LABEL_TABLE = "| label | the tables its rows fill |"
TASK_TABLE = "| the task has | a state's tables add | an action's tables add |"
STATE, ACTION = "a state, which every vertex label holds", "an action, which every edge label holds"


def lifted_name(name, state_parts):
    """The name that a lifted graph's table has where the README names a ground one's: `Lifted`
    in place of `Ground`, but for the parts of a state (its atoms and function terms)."""
    return "Lifted" + name.removeprefix("Ground") if name.startswith("Ground") and name not in state_parts else name


def qualified(cls):
    return f"{cls.__module__.removeprefix('vurevoz._vurevoz.')}.{cls.__name__}"


def filled(section, values, modules):
    """The names of the tables that `values` fill in a registry of every table of `modules`."""
    return set(json.loads(section["write"](values, *modules)[1]))


@pytest.fixture(scope="module", params=["ground", "lifted"])
def graph_labels(request, section):
    """(kind, {label class: (the modules its values reach, the labels of that class)}) of the
    section's four graphs, made again for the kind: the state graph, its annotated graph and the
    proof graphs of the section's sketch and program."""
    kind, Kind = request.param, request.param.capitalize()
    context = task_context(kind, section["lifted_task"], section["task_context"].domain_context)
    state_graph = getattr(datasets, f"generate_{kind}_state_graph")(context.search_context)
    annotated = getattr(datasets, f"annotate_{kind}_state_graph")(context.search_context, state_graph, datasets.StateGraphCostMode.UNIT_COST)
    sketch_results = getattr(kr.ps.base, f"find_{kind}_solution")(context, section["sketch"], getattr(kr.ps.base, f"{Kind}SketchSearchOptions")())
    program_results = getattr(kr.ps.ext, f"find_{kind}_solution")(
        context, section["gripper_program"], getattr(kr.ps.ext, f"{Kind}ModuleProgramSearchOptions")()
    )
    by_class = {}
    for graph, modules in (
        (state_graph.get_forward_graph(), section["GRAPHS"]),
        (annotated.get_forward_graph(), section["GRAPHS"]),
        (sketch_results.graph, section["GRAPHS"] + section["SKETCHES"]),
        (program_results.graph, section["GRAPHS"] + section["PROGRAMS"]),
    ):
        for label in section["labels"](graph):
            by_class.setdefault(qualified(type(label)), (modules, []))[1].append(label)
    return kind, by_class


def test_each_label_fills_the_tables_that_its_row_names(section, graph_labels):
    """The labels of each class fill exactly the tables that the README's row names: those in
    backquotes, those of the rows that it refers to ("a state's", "an action's"), those of the
    rules that the labels hold ("its rule's") and those of the program ("the program's")."""
    kind, by_class = graph_labels
    rows = dict(table_rows(LABEL_TABLE))
    state_parts = names(rows[STATE]) - {"GroundState"}
    vertices = by_class[qualified(getattr(datasets, f"{kind.capitalize()}StateGraphVertexLabel"))][1]
    edges = by_class[qualified(datasets.StateGraphEdgeLabel)][1]
    referred = {
        "a state's": filled(section, [label.state for label in vertices], section["GRAPHS"]),
        "an action's": filled(section, [label.action for label in edges], section["GRAPHS"]),
        "the program's": filled(section, [section["gripper_program"]], section["PROGRAMS"]),
    }
    actual = {STATE: referred["a state's"], ACTION: referred["an action's"]}
    actual.update((label, filled(section, labels, modules)) for label, (modules, labels) in by_class.items())
    expected = {}
    for label, cell in rows.items():
        label = label.strip("`").replace(".Ground", "." + kind.capitalize())
        expected[label] = {lifted_name(name, state_parts) if kind == "lifted" else name for name in names(cell)}
        expected[label] |= set().union(*(tables for words, tables in referred.items() if words in cell))
        if "its rule's" in cell:
            modules, labels = by_class[label]
            expected[label] |= filled(section, [value.rule for value in labels], modules)
    assert expected.keys() == actual.keys()
    for label, tables in expected.items():
        assert tables == actual[label], (label, sorted(tables ^ actual[label]))


def test_a_label_without_a_table_is_refused_with_the_name_that_the_readme_gives(graph_labels):
    """Each name of the README's table of labels' names in a refusal is the one that serializing
    a label of its class into an empty registry gives (with `LiftedTag` and `Lifted` for a
    lifted graph's labels)."""
    kind, by_class = graph_labels
    values = {label: labels[0] for label, (_, labels) in by_class.items()}
    transition = values[qualified(kr.ps.ext.ModuleProgramProofEdgeLabel)].state_transition
    values[qualified(type(transition))] = transition
    rows = table_rows("| name in the refusal | Python class |")
    pairs = [pair for refused, classes in rows for pair in zip(re.findall(r"`([^`]+)`", refused), re.findall(r"`([^`]+)`", classes), strict=True)]
    assert len(pairs) == len(values)
    for refused, label in pairs:
        if kind == "lifted":
            refused, label = refused.replace("GroundTag", "LiftedTag"), label.replace(".Ground", ".Lifted")
        with pytest.raises(ValueError, match=re.escape("Unregistered serialization type: " + refused) + "$"):
            serialization.serialize(Dictionaries(), values[label])


FIXTURES = ROOT / "tests" / "python" / "pddl"


# (the folder of a domain and its problem, the kinds of task of the README's table that it has)
TASK_KINDS = [
    (SAMPLES / "pegsol-08-strips", ["action costs"]),
    (SAMPLES / "tetris-opt14-strips", ["action costs"]),
    (SAMPLES / "psr-middle", ["derived predicates"]),
    (FIXTURES / "line", ["action costs", "static functions"]),
    (FIXTURES / "fuel", ["numeric fluents"]),
    (FIXTURES / "tiles", ["action costs", "static functions", "derived predicates", "numeric fluents"]),
]


@pytest.mark.parametrize("kind", ["ground", "lifted"])
@pytest.mark.parametrize("folder, task_kinds", TASK_KINDS, ids=[folder.name for folder, _ in TASK_KINDS])
def test_the_state_graph_of_a_task_fills_the_tables_that_the_readme_names_for_its_kinds(section, folder, task_kinds, kind):
    """The states and the actions of a task's state graph fill exactly the tables of the README's
    rows of a state and of an action, with those that its table of kinds of task adds for the
    kinds that the task has."""
    if not folder.is_dir():
        pytest.skip(f"no competition sample {folder}")
    context = search_context(kind, load_folder(folder))
    options = datasets.StateGraphGenerationOptions()
    options.max_num_states = 1000  # within its first 1,000 states each of these tasks reaches every kind of part it has
    graph = getattr(datasets, f"generate_{kind}_state_graph")(context, options).get_forward_graph()
    rows = dict(table_rows(LABEL_TABLE))
    state, action = names(rows[STATE]), names(rows[ACTION])
    for task_kind in task_kinds:
        [(_, added_to_state, added_to_action)] = [row for row in table_rows(TASK_TABLE) if row[0].startswith(task_kind)]
        state |= names(added_to_state)
        action |= names(added_to_action)
    if kind == "lifted":
        state = {lifted_name(name, state - {"GroundState"}) for name in state}
    states = [graph.get_vertex_property(v).state for v in graph.get_vertex_indices()]
    actions = [graph.get_edge_property(e).action for e in graph.get_edge_indices()]
    assert filled(section, states, section["GRAPHS"]) == state
    assert filled(section, actions, section["GRAPHS"]) == action


def test_the_benchmark_lists_name_every_benchmark_with_its_time():
    """Each script of bench/ that runs as a command has a line in the README's lists of benchmarks,
    which ends with the time it takes."""
    blocks = re.findall(r"^```sh\n(.*?)^```$", SECTIONS["Benchmarks"], re.M | re.S)
    lines = {name: line for block in blocks for line in block.splitlines() for name in re.findall(r"python bench/(\w+\.py)", line)}
    scripts = {path.name for path in (ROOT / "bench").glob("*.py") if '\nif __name__ == "__main__":' in path.read_text()}
    assert sorted(scripts - lines.keys()) == []
    assert [line for line in lines.values() if not re.search(r"\d (s|min|h)\)$", line)] == []


def test_the_readme_names_every_package_that_the_set_up_scripts_install():
    """Each Debian package of scripts/setup.sh, which demo.sh and test.sh run, is named in the
    README's paragraph on what they install."""
    packages = re.search(r"^apt_packages=\((.*)\)$", (ROOT / "scripts" / "setup.sh").read_text(), re.M).group(1).split()
    text = README.read_text()
    paragraph = text[text.index("The set-up scripts do the same into") :].split("\n\n", 1)[0]
    assert [package for package in packages if package not in paragraph] == []
