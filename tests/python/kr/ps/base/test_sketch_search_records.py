"""The records of the sketch search: labels, proof graphs, results, options, and the successor expander."""

import gc
import math
from datetime import timedelta

import _ps_probe as probe
import duvur
import pytest
from search_helpers import P, setting
from vurevoz._vurevoz import datasets, kr

OPTIONS = [P.GroundSketchSearchOptions, P.LiftedSketchSearchOptions]
UD = kr.uns.dl


@pytest.fixture
def gripper():
    """(task context, reference sketch, s0, {action text: labelled successor of s0})."""
    context, sketch, _ = setting()
    s0 = context.search_context.state_repository.get_initial_state()
    successors = context.search_context.successor_generator.get_labeled_successor_nodes(duvur.GroundNode(s0, 0.0))
    return context, sketch, s0, {str(n.label): n for n in successors}


def classifier(context, text):
    return UD.parse_classifier(text, context.search_context.task.get_planning_domain(), context.domain_context.uns_repository)


def transition_of(context, action_text):
    """The `datasets.StateGraphEdgeLabel` of the action from the task's state graph."""
    graph = datasets.generate_ground_state_graph(context.search_context).get_forward_graph()
    return next(graph.get_edge_property(e) for e in graph.get_edge_indices() if str(graph.get_edge_property(e).action) == action_text)


def test_search_step_member_order():
    names = [n for n in vars(P) if not n.startswith("_")]
    start = names.index("SketchProofEdgeLabel")
    assert names[start : start + 12] == [
        "SketchProofEdgeLabel",
        "SketchProofStatus",
        "GroundSketchProofVertexLabel",
        "GroundSketchProofGraph",
        "GroundSketchProofResults",
        "LiftedSketchProofVertexLabel",
        "LiftedSketchProofGraph",
        "LiftedSketchProofResults",
        "GroundSketchSearchOptions",
        "LiftedSketchSearchOptions",
        "ExecutionContext",
        "SuccessorExpander",
    ]
    assert [(m.name, m.value) for m in P.SketchProofStatus] == [("SUCCESS", 0), ("FAILURE", 1), ("OUT_OF_TIME", 2), ("OUT_OF_STATES", 3)]


@pytest.mark.parametrize("options_class", OPTIONS)
def test_options_defaults_and_ranges(options_class):
    options = options_class()
    assert (options.universal, options.classifier, options.max_num_states, options.max_time, options.random_seed, options.shuffle_choice_points) == (
        False,
        None,
        4294967295,
        None,
        0,
        False,
    )
    for name, refused, accepted in [
        ("max_num_states", [-1, 4294967296, 1.0, None], [0, 4294967295]),
        ("random_seed", [-1, 2**64, None], [2**64 - 1, 0]),
        ("universal", [1, 0, None, "True"], [True, False]),
        ("shuffle_choice_points", [1, None], [True, False]),
    ]:
        for value in refused:
            with pytest.raises(TypeError):
                setattr(options, name, value)
        for value in accepted:
            setattr(options, name, value)
            assert getattr(options, name) == value


@pytest.mark.parametrize("options_class", OPTIONS)
def test_options_max_time(options_class):
    options = options_class()
    assert options_class.max_time.fget.__doc__.splitlines()[0] == "(self) -> datetime.timedelta | None"
    assert options_class.max_time.fset.__doc__ == "(self, value: datetime.timedelta | None) -> None"
    # The help says how late the call returns after the limit, in the property and in the class's list.
    late = "The call returns after max_time by the time that the step under way, making the results and freeing the search's tables take"
    assert late in options_class.max_time.__doc__ and late in options_class.__doc__
    long = timedelta(days=1, seconds=1, microseconds=5)
    options.max_time = long
    assert options.max_time == long
    for refused, error in [(timedelta(days=200000), ValueError), (float("inf"), ValueError), (float("nan"), ValueError), (1e10, ValueError), ("x", TypeError)]:
        with pytest.raises(error):
            options.max_time = refused
        assert options.max_time == long
    options.max_time = 2.5
    assert options.max_time == timedelta(seconds=2.5)
    options.max_time = timedelta(microseconds=-3)
    assert options.max_time == timedelta(microseconds=-3)
    options.max_time = None
    assert options.max_time is None


@pytest.mark.parametrize("options_class", OPTIONS)
def test_options_classifier(options_class, gripper):
    context = gripper[0]
    options = options_class()
    holding = classifier(
        context, '(:classifier (:symbol c) (:features (:boolean (:symbol h) (:expression (b_nonempty (r_atomic_state "carry"))))) (:expression (or (and h))))'
    )
    options.classifier = holding
    assert type(options.classifier) is kr.uns.Classifier and options.classifier == holding
    with pytest.raises(TypeError):
        options.classifier = context.domain_context.base_repository
    assert options.classifier == holding
    options.classifier = None
    assert options.classifier is None
    # An assigned classifier stays alive with the options, also after another replaced it.
    options.classifier = classifier(context, "(:classifier (:symbol empty) (:features) (:expression (or)))")
    stored = options.classifier
    del stored
    options.classifier = holding
    del context, gripper, holding
    gc.collect()
    assert "(:symbol c)" in str(options.classifier)


def test_labels_text_order_and_hash(gripper):
    context, sketch, s0, successors = gripper
    pick_rule = next(r for r in sketch.get_rules() if r.get_symbol() == "pick")
    pick = next(n for text, n in successors.items() if text.startswith("(pick"))
    transition = transition_of(context, str(pick.label))

    label = probe.vertex_label(s0, True, False, True, False)
    assert s0.get_index() == 0 and str(label) == repr(label) == "state=0 initial=true goal=false alive=true unsolvable=false"
    goal = probe.vertex_label(s0, True, True, True, False)
    assert label != goal and label < goal and label <= goal and goal > label and not goal < label
    assert label == probe.vertex_label(s0, True, False, True, False) and hash(label) == hash(probe.vertex_label(s0, True, False, True, False))

    edge = probe.edge_label(transition, pick_rule)
    assert str(edge) == repr(edge) == f"rule=pick transition={pick.label}\ncost=1"
    nan = [probe.edge_label(transition, pick_rule, math.nan) for _ in range(2)]
    assert nan[0] == nan[1] and hash(nan[0]) == hash(nan[1]) and edge < nan[0]
    # Without a rule (the way to a goal state where no rule holds): "<none>", None, ordered first.
    bare = probe.edge_label(transition, None)
    assert str(bare) == f"rule=<none> transition={pick.label}\ncost=1" and bare.rule is None
    assert bare < edge and bare != edge and bare == probe.edge_label(transition, None) and hash(bare) == hash(probe.edge_label(transition, None))
    assert (edge == label) is False and edge != "x"
    with pytest.raises(TypeError):
        edge < label
    with pytest.raises(TypeError):
        label < 1

    read = (edge.transition, edge.rule, label.state)
    del edge, label
    gc.collect()
    assert str(read[0].action) == str(pick.label) and read[1] == pick_rule and read[2] == s0


def test_proof_graphs_and_results(gripper):
    context, sketch, s0, successors = gripper
    assert P.GroundSketchProofGraph.find_edge_cycle.__doc__.endswith("Return one closed path of edge indices, or an empty list if acyclic.")
    for empty in (P.GroundSketchProofGraph(), P.LiftedSketchProofGraph()):
        assert (empty.get_num_vertices(), empty.get_num_edges(), list(empty.get_vertex_indices()), list(empty.get_edge_indices()), empty.find_edge_cycle()) == (
            0,
            0,
            [],
            [],
            [],
        )
        with pytest.raises(IndexError):
            empty.get_vertex_property(0)

    rule = sketch.get_rules()[0]
    transition = transition_of(context, next(iter(successors)))
    s1 = successors[str(transition.action)].node.state
    labels = [probe.vertex_label(s0, True, False, True, False), probe.vertex_label(s1, False, True, False, False)]
    edge = probe.edge_label(transition, rule)
    loop = probe.proof_graph(labels, [(0, 1, edge), (1, 1, edge)])
    assert loop.find_edge_cycle() == [1]
    assert loop.get_successor_indices(1) == [1]
    first = loop.get_vertex_property(1)
    assert first == labels[1] and first is not loop.get_vertex_property(1)
    del loop
    gc.collect()
    assert first.is_goal and first.state == s1

    statuses = list(P.SketchProofStatus)
    for status in statuses:
        results = probe.proof_results(status, labels, [(0, 1, edge)], [1], [0], [0, 1, 0])
        assert results.is_successful() == (status == P.SketchProofStatus.SUCCESS) and results.status == status
    graph = results.graph
    assert results.graph is graph and graph.get_num_vertices() == 2
    lists = results.deadend_states
    lists.append(7)
    assert results.deadend_states == [1] and results.open_states == [0] and results.cycle == [0, 1, 0]
    del results
    gc.collect()
    assert graph.get_edge_property(0).rule == rule and graph.get_vertex_property(0).is_initial


def test_expander(gripper):
    context, sketch, s0, successors = gripper
    expander = P.SuccessorExpander(context, sketch)
    ctx = expander.context_at(s0)
    assert ctx == expander.context_at(s0) and hash(ctx) == hash(expander.context_at(s0))
    pick = next(n for text, n in successors.items() if text.startswith("(pick"))
    move = next(n for text, n in successors.items() if text.startswith("(move"))
    other = expander.context_at(pick.node.state)
    assert other != ctx and (ctx < other) != (other < ctx)
    assert ctx.state == s0
    state = expander.context_at(s0).state
    gc.collect()
    assert state == s0

    listed = expander.labeled_successors(ctx)
    assert [str(n.label) for n in listed] == list(successors)
    assert all(type(n) is duvur.GroundLabeledNode for n in listed)
    assert str(expander.matching_rule(ctx, pick.node.state).get_symbol()) == "pick"
    assert expander.matching_rule(ctx, move.node.state) is None

    # A state of another reading of the domain is refused as one of another task (the whole texts
    # are in the table of values of another task).
    foreign, foreign_sketch, _ = setting()
    foreign_state = foreign.search_context.state_repository.get_initial_state()
    with pytest.raises(ValueError, match="^The state belongs to another task: call context_at "):
        expander.context_at(foreign_state)
    with pytest.raises(ValueError, match="^The target state belongs to another task: "):
        expander.matching_rule(ctx, foreign_state)
    foreign_context = P.SuccessorExpander(foreign, foreign_sketch).context_at(foreign_state)
    with pytest.raises(ValueError, match="^The context's state belongs to another task: call matching_rule "):
        expander.matching_rule(foreign_context, s0)
    _, blocks_sketch, _ = setting(domain="blocks3ops", problem="p3.pddl")
    stranger = P.SuccessorExpander(context, blocks_sketch)
    for call in (lambda: stranger.context_at(s0), lambda: stranger.matching_rule(ctx, s0)):
        with pytest.raises(ValueError, match=r"^The sketch was made for another PlanningDomain object than the task's: make both from one PlanningDomain\.$"):
            call()
    lifted, lifted_sketch, _ = setting("lifted")
    for arguments in [(context, None), (None, sketch), (lifted, lifted_sketch)]:
        with pytest.raises(TypeError):
            P.SuccessorExpander(*arguments)
    with pytest.raises(TypeError):
        expander.labeled_successors(None)


def test_expander_keeps_its_arguments_alive():
    context, sketch, _ = setting()
    s0 = context.search_context.state_repository.get_initial_state()
    expander = P.SuccessorExpander(context, sketch)
    del context, sketch
    gc.collect()
    ctx = expander.context_at(s0)
    rules = [expander.matching_rule(ctx, n.node.state) for n in expander.labeled_successors(ctx)]
    assert sorted(str(r.get_symbol()) for r in rules if r is not None) == ["pick", "pick"]
