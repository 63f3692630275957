"""The container binder over a label type (a test extension binds it the way
label families do): labels are required, passed by reference and read back as
copies of the one stored label."""

import pytest
from _graph_label_probe import (
    DynamicProbeGraph,
    ProbeGraph,
    ProbeGraphBuilder,
    ProbeLabel,
    StaticProbeGraph,
)


@pytest.mark.parametrize("cls", [ProbeGraphBuilder, DynamicProbeGraph])
def test_equal_labels_are_stored_once_and_read_back_as_new_copies(cls):
    graph = cls()
    graph.add_vertex(ProbeLabel(1, "a"))
    graph.add_vertex(ProbeLabel(1, "a"))
    first, second = graph.get_vertex_property(0), graph.get_vertex_property(1)
    assert first == second and first is not second
    assert (first.value, first.text) == (1, "a")


@pytest.mark.parametrize("cls", [ProbeGraphBuilder, DynamicProbeGraph])
def test_labels_are_required(cls):
    graph = cls()
    with pytest.raises(TypeError):
        graph.add_vertex()
    with pytest.raises(TypeError):
        graph.add_vertex(None)
    assert graph.get_num_vertices() == 0


def test_signatures_name_the_label_class():
    assert ProbeGraphBuilder.add_vertex.__doc__.startswith("add_vertex(self, property: _graph_label_probe.ProbeLabel) -> int")
    assert StaticProbeGraph.get_edge_property.__doc__.startswith("get_edge_property(self, edge: int) -> _graph_label_probe.ProbeLabel")


def test_frozen_label_graphs_and_their_text():
    builder = ProbeGraphBuilder()
    builder.add_vertex(ProbeLabel(0, "x"))
    builder.add_vertex(ProbeLabel(1, 'q"\r'))
    builder.add_directed_edge(1, 0, ProbeLabel(7, "e"))
    graph = ProbeGraph(builder)
    expected = 'digraph G {\n  rankdir=LR;\n  v0 [label="value=0\\ntext=x"];\n  v1 [label="value=1\\ntext=q\\""];\n  v1 -> v0 [label="value=7\\ntext=e"];\n}\n'
    assert str(builder) == str(graph) == str(graph.get_forward_graph()) == expected
    backward = graph.get_backward_graph()
    assert str(backward) == expected.replace("v1 -> v0", "v0 -> v1")
    assert list(backward.get_out_edge_indices(0)) == [0]
    assert backward.get_edge_property(0) == ProbeLabel(7, "e")
