"""Successor expanders of module programs over blocks4ops tasks, the texts of their frames, random
blocks tasks, and a driver that steps the reference program to its end."""

import random

from search_helpers import planning_task, task_context
from vurevoz._vurevoz import kr

X = kr.ps.ext
XD = X.dl
# The most frames a call stack holds; a call from a frame at this depth is cut.
CALL_DEPTH = 4096


def expander_class(kind):
    return getattr(X, f"{kind.capitalize()}SuccessorExpander")


class Expansion:
    """A task context of `kind` over a task of the fixture domain `domain` (blocks4ops p3, objects a, b, c, by default), the program
    `text` parsed into its Ext policy repository (the reference program when None), and its expander.
    A list of module texts instead is read by `parse_modules` and made a program, its first module
    the entry: its calls may name modules it does not hold, or pass other arguments than their
    callees take, which the program reader refuses."""

    def __init__(self, kind="ground", text=None, problem="p3.pddl", problem_text=None, domain="blocks4ops"):
        self.kind = kind
        self.task = planning_task(domain, problem, problem_text)
        self.context = task_context(kind, self.task)
        repository = self.context.domain_context.ext_repository
        if text is None:
            self.program = XD.ModuleFactory.create_vashe_et_al_icaps2024_program(self.task.domain, repository)
        elif isinstance(text, list):
            modules = XD.parse_modules(text, self.task.domain, repository)
            data = X.ModuleProgramData()
            data.entry_module, data.modules = modules[0].get_index(), [module.get_index() for module in modules]
            self.program = repository.get_or_create(data)
        else:
            self.program = XD.parse_module_program(text, self.task.domain, repository)
        self.expander = expander_class(kind)(self.context, self.program)

    def rule(self, module, symbol):
        """The rule variant `symbol` of the program's module `module`."""
        for candidate in self.program.get_modules():
            if candidate.get_name() == module:
                return next(v for group in candidate.get_memory_transitions() for v in group if v.get_symbol() == symbol)
        raise KeyError(module)


def registers(concepts=(), roles=()):
    """The text of register values with the named objects (pair texts) in the first concept (role) registers."""
    slots = lambda values: ", ".join([value or "<nullopt>" for value in values] + ["<nullopt>"] * (4 - len(values)))
    return f"RegisterValues(concepts=[{slots(concepts)}], roles=[{slots(roles)}])"


def frame(module, memory_state, concepts=(), arguments=(), caller=None, roles=(), booleans=(), numericals=()):
    """The text of a call stack: register objects, and concept, boolean and numerical argument texts by position."""
    call_arguments = f"CallArguments(concepts=[{', '.join(arguments)}], roles=[], booleans=[{', '.join(booleans)}], numericals=[{', '.join(numericals)}])"
    return (
        f"CallStack(module={module}, memory_state={memory_state}, registers={registers(concepts, roles)}, "
        f"arguments={call_arguments}, caller={caller or '<nullopt>'})"
    )


def random_blocks_problem(blocks, seed):
    """A blocks4ops problem text: random initial towers and random goal towers of `blocks` blocks,
    the goal holding every `on` of the goal towers and the `ontable` of some of their bottoms."""
    rng = random.Random(seed)
    names = [f"b{i}" for i in range(blocks)]

    def towers():
        order = rng.sample(names, len(names))
        result = []
        for name in order:
            if result and rng.random() < 0.6:
                rng.choice(result).append(name)
            else:
                result.append([name])
        return result

    init = ["(handempty)"]
    for tower in towers():
        init += [f"(ontable {tower[0]})", f"(clear {tower[-1]})"] + [f"(on {upper} {lower})" for lower, upper in zip(tower, tower[1:])]
    goal = []
    for tower in towers():
        goal += [f"(on {upper} {lower})" for lower, upper in zip(tower, tower[1:])]
        if rng.random() < 0.5 or len(tower) == 1 and not goal:
            goal.append(f"(ontable {tower[0]})")
    return (
        f"(define (problem random-{blocks}-{seed}) (:domain blocks4ops) (:objects {' '.join(names)} - block)"
        f" (:init {' '.join(init)}) (:goal (and {' '.join(goal)})))"
    )


def road(places):
    """A problem of the line fixture: one road p0 -> p1 -> ... to the goal at its last place."""
    roads = " ".join(f"(road p{i} p{i + 1}) (= (road-cost p{i} p{i + 1}) 1)" for i in range(places - 1))
    return (
        f"(define (problem road-{places}) (:domain line) (:objects {' '.join(f'p{i}' for i in range(places))} - place)"
        f" (:init (at p0) {roads} (= (total-cost) 0)) (:goal (at p{places - 1})) (:metric minimize (total-cost)))"
    )


def drive(expansion, limit=10000):
    """Steps the program from `initial_state()` to its "success" step: in an internal state the first
    step of the load, choose and control steps that is "applied" or "restored_caller", in an external
    state the first labeled successor with a matching rule and that rule's step. Checks on the way
    that exactly one step or matching successor leads on from every state, and returns the texts
    of the actions taken."""
    expander = expansion.expander
    state = expander.initial_state()
    actions = []
    for _ in range(limit):
        if state.phase == X.ExecutionPhase.INTERNAL:
            steps = expander.load_steps(state) + expander.choose_steps(state) + expander.control_steps(state)
            if [step.status for step in steps] == ["success"]:
                return actions
            leading = [step for step in steps if step.status in ("applied", "restored_caller")]
            assert len(leading) == 1, [step.status for step in steps]
            state = leading[0].target
            continue
        assert expander.load_steps(state) == [] and expander.choose_steps(state) == [] and expander.control_steps(state) == []
        matches = [(node, expander.matching_rule(state, node.label, node.node.state)) for node in expander.labeled_successors(state)]
        matches = [(node, rule) for node, rule in matches if rule is not None]
        assert len(matches) == 1, [str(node.label) for node, _ in matches]
        node, rule = matches[0]
        step = expander.apply(state, rule, node.label, node.node.state)
        assert step.status == "applied" and step.rule == rule and step.target.state == node.node.state
        assert str(step.state_transition.action) == str(node.label) and step.state_transition.cost == node.node.metric
        actions.append(str(node.label))
        state = step.target
    raise AssertionError("no success within the step limit")
