"""Equivalence labels and state-graph labels: texts, hashes, equality and order."""

import math

import _dataset_probe as probe
import pytest
from planning_helpers import Search, load
from vurevoz._vurevoz import datasets

INF, NAN = math.inf, math.nan


def vertex(graph, index, cls=datasets.EquivalenceVertexLabel):
    label = cls()
    label.state_graph_index = graph
    if cls is datasets.EquivalenceEdgeLabel:
        label.state_edge_index = index
    else:
        label.state_vertex_index = index
    return label


def annotated(distance=INF, initial=False, goal=False, alive=False, unsolvable=False, graph=0, index=0):
    label = datasets.AnnotatedEquivalenceVertexLabel()
    label.state_graph_index, label.state_vertex_index = graph, index
    label.goal_distance = distance
    label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable = initial, goal, alive, unsolvable
    return label


def test_equivalence_label_texts_and_worked_hashes():
    plain = datasets.EquivalenceVertexLabel()
    assert str(plain) == repr(plain) == "state_graph=0\nstate_vertex=0"
    assert hash(plain) == plain.__hash__() == 0x296BCC16F5
    assert vertex(1, 2).__hash__() == 0x296BCC162A
    default = datasets.AnnotatedEquivalenceVertexLabel()
    assert str(default) == repr(default) == ("state_graph=0\nstate_vertex=0\ngoal_distance=inf\ninitial=false\ngoal=false\nalive=false\nunsolvable=false")
    assert default.__hash__() == 0x18A2F09DA37AA9F4
    edge = vertex(1, 2, datasets.EquivalenceEdgeLabel)
    assert str(edge) == "state_graph=1\nstate_edge=2"
    assert edge.__hash__() == vertex(1, 2).__hash__()
    assert str(annotated(1.0, initial=True, graph=3, index=4)) == (
        "state_graph=3\nstate_vertex=4\ngoal_distance=1\ninitial=true\ngoal=false\nalive=false\nunsolvable=false"
    )
    assert "goal_distance=-nan" in str(annotated(-NAN)) and "goal_distance=-inf" in str(annotated(-INF))


@pytest.mark.parametrize("cls", [datasets.EquivalenceVertexLabel, datasets.EquivalenceEdgeLabel])
def test_plain_equivalence_labels_order_by_unsigned_fields(cls):
    assert vertex(0, 5, cls) < vertex(1, 0, cls) < vertex(1, 2, cls)
    assert vertex(4294967295, 0, cls) > vertex(0, 4294967295, cls)
    assert vertex(1, 2, cls) == vertex(1, 2, cls) and vertex(1, 2, cls) <= vertex(1, 2, cls) >= vertex(1, 2, cls)
    assert sorted([vertex(1, 0, cls), vertex(0, 7, cls), vertex(0, 1, cls)]) == [vertex(0, 1, cls), vertex(0, 7, cls), vertex(1, 0, cls)]


def test_annotated_labels_treat_nans_alike_and_zeros_alike():
    assert annotated(NAN) == annotated(NAN) and hash(annotated(NAN)) == hash(annotated(-NAN))
    assert not annotated(NAN) < annotated(NAN) and annotated(NAN) <= annotated(NAN)
    assert annotated(NAN) < annotated(NAN, initial=True)
    assert annotated(5.0) < annotated(NAN) and annotated(NAN) > annotated(INF)
    assert annotated(5.0) != annotated(NAN)
    assert annotated(0.0) == annotated(-0.0) and hash(annotated(0.0)) == hash(annotated(-0.0))
    assert annotated(3.0, initial=False, goal=True) < annotated(3.0, initial=True)


def test_labels_refuse_foreign_operands_and_values():
    label = datasets.EquivalenceVertexLabel()
    assert (label == 5) is False and label != datasets.EquivalenceEdgeLabel()
    with pytest.raises(TypeError):
        label < 5
    with pytest.raises(TypeError):
        label < datasets.EquivalenceEdgeLabel()
    flagged = datasets.AnnotatedEquivalenceVertexLabel()
    for value in (1, 0, None, "true"):
        with pytest.raises(TypeError):
            flagged.is_goal = value
    for value in (-1, 2**32, 1.5):
        with pytest.raises(TypeError):
            label.state_graph_index = value
    label.state_graph_index = 2**32 - 1
    assert label.state_graph_index == 4294967295
    flagged.goal_distance = 7
    assert flagged.goal_distance == 7.0 and type(flagged.goal_distance) is float


def test_equivalence_labels_are_hashable_and_usable_as_keys():
    table = {vertex(0, 1): "a", annotated(NAN): "b"}
    assert table[vertex(0, 1)] == "a" and table[annotated(-NAN)] == "b"


@pytest.mark.parametrize("container", [datasets.EquivalenceGraphBuilder, datasets.DynamicEquivalenceGraph], ids=lambda cls: cls.__name__)
def test_label_stores_compare_natively_so_a_subclass_cannot_change_the_graph(container):
    graph = container()

    class Hostile(datasets.EquivalenceVertexLabel):
        def __eq__(self, other):
            graph.clear()
            return True

        def __hash__(self):
            graph.clear()
            return 0

    graph.add_vertex(vertex(0, 1))
    assert graph.add_vertex(vertex(0, 2, Hostile)) == 1
    assert graph.add_vertex(vertex(0, 1, Hostile)) == 2
    assert graph.get_num_vertices() == 3
    assert graph.get_vertex_property(2) == vertex(0, 1)
    assert type(graph.get_vertex_property(2)) is datasets.EquivalenceVertexLabel


@pytest.fixture(scope="module", params=["ground", "lifted"])
def states(request):
    """Two distinct states of one repository and the initial state of another repository."""
    kind = request.param
    first, second = Search(load("gripper", "p1.pddl"), kind), Search(load("gripper", "p1.pddl"), kind)
    start = first.initial()
    successor = next(state for state, _ in first.successors(start).values() if state.get_index() != 0)
    return kind, start, successor, second.initial()


def test_state_graph_vertex_label_texts(states):
    kind, start, successor, _ = states
    make_vertex = getattr(probe, f"{kind}_vertex_label")
    make_annotated = getattr(probe, f"{kind}_annotated_vertex_label")
    label = make_vertex(successor)
    assert type(label).__name__ == f"{kind.capitalize()}StateGraphVertexLabel"
    assert str(label) == repr(label) == f"state={successor.get_index()}"
    assert str(make_annotated(start, 2.0, True, False, True, False)) == ("state=0\ngoal_distance=2\ninitial=true\ngoal=false\nalive=true\nunsolvable=false")
    assert "\ngoal_distance=inf\n" in str(make_annotated(start, INF, False, False, False, True))
    assert type(make_annotated(start, 1.0, False, False, False, False)).__name__ == f"{kind.capitalize()}AnnotatedStateGraphVertexLabel"


def test_state_graph_vertex_labels_compare_by_state_identity(states):
    kind, start, successor, other_start = states
    make_vertex = getattr(probe, f"{kind}_vertex_label")
    make_annotated = getattr(probe, f"{kind}_annotated_vertex_label")
    assert make_vertex(start) == make_vertex(start) and hash(make_vertex(start)) == hash(make_vertex(start))
    assert make_vertex(start) < make_vertex(successor)
    # Same state index, different repositories: the repository number decides.
    assert start.get_index() == other_start.get_index() == 0
    assert make_vertex(start) != make_vertex(other_start)
    smaller, larger = sorted((start, other_start), key=lambda state: state.identifying_members()[1])
    assert make_vertex(smaller) < make_vertex(larger)
    a = make_annotated(start, 1.0, False, False, False, False)
    assert a < make_annotated(start, NAN, False, False, False, False)
    assert make_annotated(start, NAN, False, False, False, False) < make_annotated(start, NAN, True, False, False, False)
    assert make_annotated(start, NAN, True, False, False, False) == make_annotated(start, NAN, True, False, False, False)
    assert (make_vertex(start) == 5) is False
    with pytest.raises(TypeError):
        make_vertex(start) < 5
    with pytest.raises(TypeError):
        make_vertex(start) < a


def test_state_graph_vertex_label_properties(states):
    kind, start, _, _ = states
    label = getattr(probe, f"{kind}_annotated_vertex_label")(start, 3.5, True, True, False, False)
    assert label.state == start and label.goal_distance == 3.5
    assert (label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable) == (True, True, False, False)
    with pytest.raises(AttributeError):
        label.goal_distance = 1.0
    with pytest.raises(TypeError):
        type(label)()


def test_state_graph_edge_labels():
    search = Search(load("gripper", "p1.pddl"), "ground")
    actions = search.generator.get_applicable_actions(search.initial())
    first, second = actions[0], actions[1]
    label = probe.edge_label(first, 1.0)
    assert type(label) is datasets.StateGraphEdgeLabel
    assert str(label) == repr(label) == f"{first}\ncost=1"
    assert label.action == first and label.cost == 1.0
    assert probe.edge_label(first, 0.0) == probe.edge_label(first, -0.0)
    assert hash(probe.edge_label(first, 0.0)) == hash(probe.edge_label(first, -0.0))
    assert probe.edge_label(first, NAN) == probe.edge_label(first, NAN)
    assert probe.edge_label(first, 1.0) != probe.edge_label(second, 1.0)
    assert probe.edge_label(first, 1.0) < probe.edge_label(first, NAN)
    assert (label == 5) is False
    with pytest.raises(TypeError):
        label < 5


MASK = 2**64 - 1
K = 0x9E3779B9


def fold(seed, value):
    return (seed ^ ((value + K + (seed << 6) + (seed >> 2)) & MASK)) & MASK


def record(*member_hashes):
    """Hash of a record: its member count as seed, each member folded in, then K added."""
    seed = len(member_hashes)
    for value in member_hashes:
        seed = fold(seed, value)
    return (seed + K) & MASK


def test_state_graph_label_hashes_follow_the_record_scheme(states):
    kind, start, successor, _ = states
    index, repository = successor.identifying_members()
    state_hash = record(record(index), repository)
    assert getattr(probe, f"{kind}_vertex_label")(successor).__hash__() == record(state_hash)
    label = getattr(probe, f"{kind}_annotated_vertex_label")(successor, NAN, True, False, True, False)
    assert label.__hash__() == record(state_hash, 0x9E3779B97F4A7C15, 1, 0, 1, 0)

    search = Search(load("gripper", "p1.pddl"), "lifted")
    action = search.generator.get_applicable_actions(search.initial())[0]
    action_hash = record(record(action.get_relation()), record(action.get_row()))
    assert probe.edge_label(action, -0.0).__hash__() == record(action_hash, 0)
    assert probe.edge_label(action, 1.0).__hash__() == record(action_hash, 0x3FF0000000000000)
