"""Rows of planning states, search nodes and state-graph labels."""

import gc
import math

import duvur
import pytest
from planning_helpers import load
from redozurarov.serialization import Dictionaries
from serialization_helpers import LABEL_TABLES, NODE_TABLES, STATE_TABLES, full_registry, referenced, rows
from vurevoz._vurevoz import datasets, serialization

PREFIXES = {cls: cls.__name__ + ":" for cls, _ in LABEL_TABLES + STATE_TABLES + NODE_TABLES}


def all_tables():
    """Every planning table, prefixes named after the classes (the state,
    node and label classes too)."""
    dictionaries = full_registry()
    for cls, prefix in PREFIXES.items():
        serialization.register_table(dictionaries, cls, prefix + "s", prefix)
    return dictionaries


def lookup(dictionaries, reference):
    """The row a reference names, in any of the tables of `all_tables`."""
    name, row_id = reference.split(":")
    for cls, prefix in PREFIXES.items():
        if prefix == name + ":":
            return rows(dictionaries, cls)[int(row_id)]
    return referenced(dictionaries, reference)


def atom_text(dictionaries, reference):
    binding = lookup(dictionaries, lookup(dictionaries, reference)["binding"])
    names = [lookup(dictionaries, binding["relation"])["name"]] + [lookup(dictionaries, o)["name"] for o in binding["objects"]]
    return "(" + " ".join(names) + ")"


def state_texts(dictionaries, reference):
    """The fluent and derived atoms of a state row, as the state prints them."""
    row = lookup(dictionaries, reference)
    return [atom_text(dictionaries, a) for a in row["fluent_ground_atoms"]], [atom_text(dictionaries, a) for a in row["derived_ground_atoms"]]


def printed(state):
    """The fluent and derived atoms that `str(state)` lists."""
    text = str(state)
    fluent = text.split("fluent_atoms=[")[1].split("]")[0]
    derived = text.split("derived_atoms=[")[1].split("]")[0]
    return [f"({atom.strip(' ()')})" for atom in fluent.split("),") if atom.strip()], [f"({atom.strip(' ()')})" for atom in derived.split("),") if atom.strip()]


def initial_state(task, kind):
    search = getattr(duvur, f"{kind}SearchTask")(duvur.ground(task) if kind == "Ground" else task)
    return getattr(duvur, f"{kind}StateRepository")(search).get_initial_state()


@pytest.mark.parametrize("domain", ["gripper", "tiles", "features"])
def test_ground_and_lifted_states_list_the_atoms_they_print(domain):
    dictionaries = all_tables()
    for kind in ("Ground", "Lifted"):
        state = initial_state(load(domain, "p1.pddl"), kind)
        reference = serialization.serialize(dictionaries, state)
        assert reference == f"{kind}State:0"
        assert state_texts(dictionaries, reference) == printed(state)


def test_function_term_values_leave_undefined_values_out(tiles):
    dictionaries = all_tables()
    row = lookup(dictionaries, serialization.serialize(dictionaries, initial_state(tiles[0], "Ground")))
    [(term, value)] = row["fluent_ground_function_term_values"]
    assert value == 5.0
    assert lookup(dictionaries, lookup(dictionaries, lookup(dictionaries, term)["binding"])["relation"])["name"] == "fuel"
    # features: of level, reserve and spare only level has a value.
    row = lookup(dictionaries, serialization.serialize(dictionaries, initial_state(load("features", "p1.pddl"), "Ground")))
    assert [value for _, value in row["fluent_ground_function_term_values"]] == [0.0]


def test_a_state_is_one_row_however_often_and_through_whichever_object(tiles):
    search = duvur.GroundSearchTask(tiles[1])
    repository = duvur.GroundStateRepository(search)
    dictionaries = all_tables()
    first, second = repository.get_initial_state(), repository.get_initial_state()
    assert serialization.serialize(dictionaries, first) == serialization.serialize(dictionaries, second) == "GroundState:0"
    assert len(rows(dictionaries, duvur.GroundState)) == 1


def test_a_state_table_selecting_derived_atoms_needs_no_fluent_atom_or_function_term_table(tiles):
    dictionaries = Dictionaries()
    serialization.register_table(dictionaries, duvur.GroundState, "states", "s", fields=["derived_ground_atoms"])
    for name in ("GroundDerivedAtom", "DerivedPredicateBinding", "DerivedPredicate", "Object"):
        serialization.register_table(dictionaries, getattr(duvur.formalism, name), name, name + ":")
    serialization.serialize(dictionaries, initial_state(tiles[0], "Ground"))
    [row] = rows(dictionaries, duvur.GroundState)
    assert list(row) == ["derived_ground_atoms"]
    assert [atom_text(dictionaries, atom) for atom in row["derived_ground_atoms"]] == ["(near-home a)"]


@pytest.mark.parametrize("kind", ["Ground", "Lifted"])
def test_nodes_share_rows_by_state_and_metric(tiles, kind):
    state = initial_state(tiles[0], kind)
    node = getattr(duvur, f"{kind}Node")
    dictionaries = all_tables()
    references = [serialization.serialize(dictionaries, node(state, metric)) for metric in (math.nan, -math.nan, -0.0, 0.0, 2.5, math.inf)]
    assert references == [f"{kind}Node:{i}" for i in (0, 0, 1, 1, 2, 3)]
    node_rows = rows(dictionaries, node)
    assert {row["state"] for row in node_rows} == {f"{kind}State:0"}
    assert math.isnan(node_rows[0]["metric"])
    assert math.copysign(1.0, node_rows[1]["metric"]) == -1.0
    assert node_rows[3]["metric"] == math.inf
    # A node table selecting "metric" writes no state row.
    selected = Dictionaries()
    serialization.register_table(selected, node, "nodes", "n", fields=["metric"])
    serialization.serialize(selected, node(state, 1.0))
    assert rows(selected, node) == [{"metric": 1.0}]


def state_graphs(task):
    """The plain and the annotated ground state graph of a task."""
    search = duvur.GroundSearchTask(duvur.ground(task))
    context = datasets.GroundTaskSearchContext(search, duvur.ExecutionContext())
    graph = datasets.generate_ground_state_graph(context)
    cost_mode = next(iter(datasets.StateGraphCostMode.__members__.values()))
    return graph, datasets.annotate_ground_state_graph(context, graph, cost_mode)


def graph_labels(graph):
    forward = graph.get_forward_graph()
    vertices = [forward.get_vertex_property(v) for v in forward.get_vertex_indices()]
    edges = [forward.get_edge_property(e) for e in forward.get_edge_indices()]
    return vertices, edges


def test_every_label_of_plain_and_annotated_state_graphs_reads_back():
    graphs = state_graphs(load("gripper", "p1.pddl"))
    dictionaries = all_tables()
    labels = [graph_labels(graph) for graph in graphs]
    for vertices, edges in labels:
        for label in vertices + edges:
            serialization.serialize(dictionaries, label)
    for cls, (vertices, _) in zip((datasets.GroundStateGraphVertexLabel, datasets.GroundAnnotatedStateGraphVertexLabel), labels):
        vertex_rows = rows(dictionaries, cls)
        assert len(vertex_rows) == len(vertices)
        for label, row in zip(vertices, vertex_rows):
            assert state_texts(dictionaries, row["state"]) == printed(label.state)
    # Both graphs name the same states: one state row each.
    assert len(rows(dictionaries, duvur.GroundState)) == len(labels[0][0])
    annotated = rows(dictionaries, datasets.GroundAnnotatedStateGraphVertexLabel)
    assert sum(row["is_initial"] for row in annotated) == 1 and any(row["is_goal"] for row in annotated)
    assert all(isinstance(row["goal_distance"], float) for row in annotated)
    # The two graphs' edges are equal labels: one row each.
    edges = labels[0][1]
    edge_rows = rows(dictionaries, datasets.StateGraphEdgeLabel)
    assert len(edge_rows) == len({hash(label) for label in edges}) == len({hash(label) for label in labels[1][1]})
    for row in edge_rows:
        binding = lookup(dictionaries, row["action"])
        assert lookup(dictionaries, binding["relation"])["name"] in {"move", "pick", "drop"}
        assert row["cost"] == 1.0


def test_equal_labels_are_one_row_and_flags_need_no_state_table():
    _, annotated = state_graphs(load("gripper", "p1.pddl"))
    vertices = graph_labels(annotated)[0]
    forward = annotated.get_forward_graph()
    dictionaries = Dictionaries()
    cls = datasets.GroundAnnotatedStateGraphVertexLabel
    serialization.register_table(dictionaries, cls, "labels", "l", fields=["is_goal"])
    references = [serialization.serialize(dictionaries, label) for label in vertices]
    # The same label read again from the graph is the same row; labels of
    # other states are rows of their own, even with equal selected columns.
    assert serialization.serialize(dictionaries, forward.get_vertex_property(next(iter(forward.get_vertex_indices())))) == references[0]
    assert references == [f"l{i}" for i in range(len(vertices))]
    assert rows(dictionaries, cls) == [{"is_goal": label.is_goal} for label in vertices]


def test_edge_labels_of_two_tasks_are_rows_of_their_own():
    # Two loads of one task: equal binding indices and costs, other formalism
    # repositories, whose objects the edges' bindings name.
    first, second = (graph_labels(state_graphs(load("gripper", "p1.pddl"))[0])[1] for _ in range(2))
    assert [hash(label) for label in first] == [hash(label) for label in second]
    dictionaries = all_tables()
    for label in first + second:
        serialization.serialize(dictionaries, label)
    distinct = len({hash(label) for label in first})
    edge_rows = rows(dictionaries, datasets.StateGraphEdgeLabel)
    assert len(edge_rows) == 2 * distinct
    assert len({row["action"] for row in edge_rows}) == 2 * distinct


def test_the_registry_keeps_serialized_states_alive():
    graph, _ = state_graphs(load("gripper", "p1.pddl"))
    vertices, edges = graph_labels(graph)
    kept = vertices[0]
    dictionaries = all_tables()
    for label in vertices + edges:
        serialization.serialize(dictionaries, label)
    before = rows(dictionaries, duvur.GroundState)
    del graph, vertices, edges, label
    gc.collect()
    assert rows(dictionaries, duvur.GroundState) == before
    assert serialization.serialize(dictionaries, kept) == "GroundStateGraphVertexLabel:0"
    assert serialization.serialize(dictionaries, kept.state) == "GroundState:0"


@pytest.mark.parametrize(
    "value, registered, missing",
    [
        (lambda task: initial_state(task, "Ground"), [], ("StateRepository", "GroundTag")),
        (lambda task: duvur.LiftedNode(initial_state(task, "Lifted"), 0.0), [duvur.LiftedNode], ("StateRepository", "LiftedTag")),
    ],
)
def test_an_unregistered_state_fails_the_registry(tiles, value, registered, missing):
    dictionaries = Dictionaries()
    for cls in registered:
        serialization.register_table(dictionaries, cls, "t", "t")
    value = value(tiles[0])
    with pytest.raises(ValueError, match="^Unregistered serialization type: ") as error:
        serialization.serialize(dictionaries, value)
    message = str(error.value)
    assert all(name in message for name in missing)
    with pytest.raises(RuntimeError, match="Serialization failed; create a new dictionary registry"):
        serialization.serialize(dictionaries, value)
