"""PDDL problems of growing size that the benchmarks generate."""


def blocks_problem(num_blocks):
    """One tower b1 on b2 on ... on bn; the goal is the reversed tower."""
    names = [f"b{i}" for i in range(1, num_blocks + 1)]
    tower = " ".join(f"(on {upper} {lower})" for upper, lower in zip(names, names[1:]))
    goal = " ".join(f"(on {lower} {upper})" for upper, lower in zip(names, names[1:]))
    return (
        f"(define (problem blocks-{num_blocks}) (:domain blocks4ops)\n"
        f"  (:objects {' '.join(names)} - block)\n"
        f"  (:init (handempty) (clear {names[0]}) (ontable {names[-1]}) {tower})\n"
        f"  (:goal (and {goal})))\n"
    )
