"""The DOT text of the graph containers."""

import pytest
from vurevoz import graphs

EMPTY = "digraph G {\n  rankdir=LR;\n}\n"


class Repr:
    def __init__(self, text):
        self.text = text

    def __repr__(self):
        return self.text


class FailingRepr:
    def __repr__(self):
        raise ValueError("no repr")


def labelled_builder():
    builder = graphs.StaticGraphBuilder()
    builder.add_vertex("a")
    builder.add_vertex("b")
    builder.add_directed_edge(0, 1, 7)
    return builder


LABELLED = 'digraph G {\n  rankdir=LR;\n  v0 [label="\'a\'"];\n  v1 [label="\'b\'"];\n  v0 -> v1 [label="7"];\n}\n'


@pytest.mark.parametrize(
    "make",
    [
        graphs.DynamicGraph,
        graphs.StaticGraphBuilder,
        graphs.StaticGraph,
        graphs.BidirectionalStaticGraph,
        lambda: graphs.BidirectionalStaticGraph().get_backward_graph(),
    ],
)
def test_empty_graphs_print_header_rankdir_and_closing_line(make):
    graph = make()
    assert str(graph) == EMPTY
    assert repr(graph) == EMPTY


def test_labelled_builder_and_its_frozen_forms():
    builder = labelled_builder()
    assert str(builder) == LABELLED
    assert str(graphs.StaticGraph(builder)) == LABELLED
    bidirectional = graphs.BidirectionalStaticGraph(builder)
    assert str(bidirectional) == LABELLED == str(bidirectional.get_forward_graph())
    assert str(bidirectional.get_backward_graph()) == LABELLED.replace("v0 -> v1", "v1 -> v0")


def test_dynamic_graph_prints_its_vertices_and_edges_in_table_order():
    graph = graphs.DynamicGraph()
    graph.add_vertex("a")
    graph.add_vertex("b")
    graph.add_directed_edge(0, 1, 7)
    graph.add_directed_edge(1, 1, 8)
    lines = str(graph).splitlines(keepends=True)
    vertex_lines = [f'  v{v} [label="{graph.get_vertex_property(v)!r}"];\n' for v in graph.get_vertex_indices()]
    edge_lines = [f'  v{graph.get_source(e)} -> v{graph.get_target(e)} [label="{graph.get_edge_property(e)}"];\n' for e in graph.get_edge_indices()]
    assert lines == ["digraph G {\n", "  rankdir=LR;\n"] + vertex_lines + edge_lines + ["}\n"]
    assert sorted(edge_lines) == ['  v0 -> v1 [label="7"];\n', '  v1 -> v1 [label="8"];\n']


@pytest.mark.parametrize(
    "prop, label",
    [
        ('x"y', "'x\\\"y'"),
        (Repr("a\nb"), "a\\nb"),
        (Repr("a\r\nb"), "a\\nb"),
        (Repr("c:\\tmp"), "c:\\\\tmp"),
        (Repr("tab\tand é"), "tab\tand é"),
        (None, "None"),
    ],
)
def test_labels_are_escaped(prop, label):
    graph = graphs.StaticGraphBuilder()
    graph.add_vertex(prop)
    assert str(graph) == f'digraph G {{\n  rankdir=LR;\n  v0 [label="{label}"];\n}}\n'


def test_failing_repr_raises_its_error():
    graph = graphs.DynamicGraph()
    graph.add_vertex(FailingRepr())
    with pytest.raises(ValueError, match="no repr"):
        str(graph)
