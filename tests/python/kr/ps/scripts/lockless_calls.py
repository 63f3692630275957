"""The texts that the scripts here give the calls that run without the interpreter lock: a sketch
and a module whose structural termination test runs as long as a script needs, and a module
program whose search never ends on its own."""

# A module program whose one rule loops in its entry memory state: its search ends only at a
# bound of the search options.
LOOPING = (
    "(:program (:entry m) (:module (:symbol m) (:arguments) (:registers) (:entry m0) (:memory m0) (:features) (:rules"
    " (:rule (:symbol loop) (:expression (:source-memory m0) (:target-memory m0) (:sketch (:conditions) (:effects)))))))"
)


def flipping_texts(num_features, num_flipped):
    """(sketch, module) texts over `num_features` boolean features, the first `num_flipped` of them
    flipped on and off by rules that keep the others: a structural termination test meets
    2^num_features abstract states (20 features take seconds)."""
    names = [f"x{i}" for i in range(num_features)]
    features = " ".join(f'(:boolean (:symbol {x}) (:expression (b_nonempty (r_atomic_state "carry"))))' for x in names)
    changes = [
        (f"{name}{i}", f"({before} {x})", f"({after} {x}) " + " ".join(f"(unchanged {o})" for o in names if o != x))
        for i, x in enumerate(names[:num_flipped])
        for name, before, after in (("on", "negative", "positive"), ("off", "positive", "negative"))
    ]
    sketch = "(:sketch (:features %s) (:rules %s))" % (
        features,
        " ".join(f"(:rule (:symbol {s}) (:expression (:conditions {c}) (:effects {e})))" for s, c, e in changes),
    )
    module = "(:module (:symbol m) (:arguments) (:registers) (:entry m0) (:memory m0) (:features %s) (:rules %s))" % (
        features,
        " ".join(
            f"(:rule (:symbol {s}) (:expression (:source-memory m0) (:target-memory m0) (:sketch (:conditions {c}) (:effects {e}))))" for s, c, e in changes
        ),
    )
    return sketch, module
