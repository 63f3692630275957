"""Uns evaluation over every state of a small state space: ground and lifted states of one
problem give the same texts, and so does the Base family for the kinds it shares."""

import collections

import dl_probes as probe
from planning_helpers import Search, load
from uns_evaluation_helpers import US, S
from vurevoz._vurevoz import kr

ON = '(r_atomic_state "on")'
SHARED = [
    '(c_atomic_state "clear")',
    '(c_atomic_state "ontable" false)',
    f'(c_some {ON} (c_atomic_state "holding"))',
    f"(c_all {ON} (c_bot))",
    f"(c_at_most 0 (r_inverse {ON}))",
    f'(c_fillers (r_transitive_closure {ON}) "a")',
    f"(r_transitive_closure {ON})",
    f'(r_composition {ON} (r_atomic_goal "on" true))',
    f'(c_subset {ON} (r_atomic_goal "on" true))',
    f"(n_count (r_reflexive_transitive_closure {ON}))",
    f'(n_distance (c_atomic_state "clear") (r_inverse {ON}) (c_atomic_state "ontable"))',
    '(b_atomic_state "handempty" false)',
    f'(b_nonempty (r_and {ON} (r_atomic_goal "on" true)))',
]
UNS_ONLY = [
    f'(n_sub (n_count (c_atomic_state "ontable")) (n_distance (c_nominal "a") {ON} (c_nominal "c")))',
    f'(b_or (n_gt (n_count {ON}) (n_const 1)) (b_not (b_atomic_state "handempty" true)))',
    '(n_mul (n_count (c_atomic_state "clear")) (n_div (n_const 7) (n_count (c_atomic_state "holding"))))',
]


def texts_per_state(kind):
    search = Search(load("blocks4ops", "p3.pddl"), kind)
    domain = search.task.get_planning_domain()
    uns = [probe.parse_uns(text, kr.dl.uns.ConstructorRepositoryFactory().create(domain)) for text in SHARED + UNS_ONLY]
    base_repository = S.ConstructorRepositoryFactory().create(domain)
    base = [probe.parse_base(text, base_repository) for text in SHARED]
    builder, denotations = S.Builder(), S.DenotationRepositoryFactory().create(domain)
    Context, BaseContext = getattr(US, f"{kind.capitalize()}EvaluationContext"), getattr(S, f"{kind.capitalize()}EvaluationContext")
    seen, frontier, rows = {search.initial()}, [search.initial()], collections.Counter()
    while frontier:
        state = frontier.pop()
        texts = tuple(str(constructor.evaluate(Context(state, builder, denotations))) for constructor in uns)
        base_context = BaseContext(state, builder, denotations)
        assert [str(constructor.evaluate(base_context)) for constructor in base] == list(texts[: len(SHARED)])
        rows[texts] += 1
        for successor, _ in search.successors(state).values():
            if successor not in seen:
                seen.add(successor)
                frontier.append(successor)
    return rows


def test_ground_and_lifted_states_agree_and_so_do_the_families():
    ground = texts_per_state("ground")
    assert sum(ground.values()) == 22 and len(ground) > 10
    assert texts_per_state("lifted") == ground
