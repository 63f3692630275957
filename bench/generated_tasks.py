"""Problem texts of the gripper, blocks-world (arm and blocks3ops), spanner and delivery fixture domains, of any size, for the benchmarks;
the seeded ones give the same tasks as the shared seeded generator of the project's test tasks."""

import random


def gripper_problem(num_balls):
    balls = " ".join(f"ball{i}" for i in range(1, num_balls + 1))
    at = " ".join(f"(at ball{i} rooma)" for i in range(1, num_balls + 1))
    goal = " ".join(f"(at ball{i} roomb)" for i in range(1, num_balls + 1))
    return (
        f"(define (problem gripper-{num_balls}) (:domain gripper)\n"
        f"  (:objects rooma roomb - room {balls} - ball)\n"
        f"  (:init (at-robby rooma) (free left) (free right) {at})\n"
        f"  (:goal (and {goal})))\n"
    )


def tower_problem(num_blocks, name, goal):
    """The tower b1 on b2 on ... on bn with the goal atoms `goal`."""
    names = [f"b{i}" for i in range(1, num_blocks + 1)]
    tower = " ".join(f"(on {upper} {lower})" for upper, lower in zip(names, names[1:]))
    return (
        f"(define (problem {name}) (:domain blocks4ops)\n"
        f"  (:objects {' '.join(names)} - block)\n"
        f"  (:init (handempty) (clear {names[0]}) (ontable {names[-1]}) {tower})\n"
        f"  (:goal (and {goal})))\n"
    )


def blocks_problem(num_blocks):
    """One tower b1 on b2 on ... on bn; the goal is the reversed tower."""
    goal = " ".join(f"(on b{i + 1} b{i})" for i in range(1, num_blocks))
    return tower_problem(num_blocks, f"blocks-{num_blocks}", goal)


def unreachable_blocks_problem(num_blocks):
    """The tower b1 on b2 on ... on bn with the goal (on b1 b2) (on b2 b1),
    which no state reaches: a search explores every reachable state."""
    return tower_problem(num_blocks, f"blocks-{num_blocks}-unreachable", "(on b1 b2) (on b2 b1)")


def pegsol_problem(pegs):
    """A peg-solitaire task of the competition domain (pegsol-08-strips) on
    the English board, with pegs at the given (row, column) holes and every
    other hole free. The goal, every hole free, is unreachable (a jump
    leaves a peg), so a search explores every reachable state."""
    holes = [(row, column) for row in range(7) for column in range(7) if 2 <= row <= 4 or 2 <= column <= 4]
    name = {hole: f"pos-{hole[0]}-{hole[1]}" for hole in holes}
    lines = []
    for row, column in holes:
        for d_row, d_column in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            over, to = (row + d_row, column + d_column), (row + 2 * d_row, column + 2 * d_column)
            if over in name and to in name:
                lines.append(f"(IN-LINE {name[(row, column)]} {name[over]} {name[to]})")
    occupancy = " ".join(f"({'occupied' if hole in pegs else 'free'} {name[hole]})" for hole in holes)
    goal = " ".join(f"(free {name[hole]})" for hole in holes)
    return (
        f"(define (problem pegsol-{len(pegs)}) (:domain pegsolitaire-sequential)\n"
        f"  (:objects {' '.join(name.values())} - location)\n"
        f"  (:init (= (total-cost) 0) (move-ended) {' '.join(lines)} {occupancy})\n"
        f"  (:goal (and {goal}))\n"
        f"  (:metric minimize (total-cost)))\n"
    )


def blocks3ops_problem(name, initial_towers, goal_towers):
    """A task of the fixture domain blocks3ops (blocks move between towers
    and the table, no arm): each tower is a list of block names from the top
    down; the goal names every block's place in `goal_towers`."""
    blocks = sorted(block for tower in initial_towers for block in tower)
    clear = [f"(clear {tower[0]})" for tower in initial_towers]
    return (
        f"(define (problem {name}) (:domain blocks3ops)\n"
        f"  (:objects {' '.join(blocks)} - block)\n"
        f"  (:init {' '.join(clear + tower_places(initial_towers, 'on-table'))})\n"
        f"  (:goal (and {' '.join(tower_places(goal_towers, 'on-table'))})))\n"
    )


def tower_places(towers, table):
    """The atoms that place every block of the towers (each a list of block
    names from the top down) on the block below it or, through the predicate
    `table`, on the table."""
    atoms = []
    for tower in towers:
        atoms += [f"(on {upper} {lower})" for upper, lower in zip(tower, tower[1:])]
        atoms.append(f"({table} {tower[-1]})")
    return atoms


def blocks3ops_tower_problem(num_blocks):
    """One tower b1 on b2 on ... on bn; the goal is the reversed tower."""
    tower = [f"b{i}" for i in range(1, num_blocks + 1)]
    return blocks3ops_problem(f"blocks3ops-{num_blocks}", [tower], [tower[::-1]])


def random_towers(blocks, generator):
    """The blocks in a random order, cut into towers at random places."""
    order = list(blocks)
    generator.shuffle(order)
    towers = [[order[0]]]
    for block in order[1:]:
        if generator.random() < 0.3:
            towers.append([block])
        else:
            towers[-1].append(block)
    return towers


def blocks3ops_random_problem(num_blocks, seed):
    """A seeded random initial configuration and a random goal configuration."""
    generator = random.Random(seed)
    blocks = [f"b{i}" for i in range(1, num_blocks + 1)]
    return blocks3ops_problem(f"blocks3ops-{num_blocks}-random-{seed}", random_towers(blocks, generator), random_towers(blocks, generator))


def blocks_random_problem(num_blocks, seed):
    """A task of the fixture domain blocks4ops (blocks moved by an arm): a
    seeded random initial configuration of towers and a random goal
    configuration, each block's place in it (on a block or on the table)."""
    generator = random.Random(seed)
    blocks = [f"b{i}" for i in range(1, num_blocks + 1)]
    initial, goal = random_towers(blocks, generator), random_towers(blocks, generator)
    clear = [f"(clear {tower[0]})" for tower in initial]
    return (
        f"(define (problem blocks-{num_blocks}-random-{seed}) (:domain blocks4ops)\n"
        f"  (:objects {' '.join(blocks)} - block)\n"
        f"  (:init (handempty) {' '.join(clear + tower_places(initial, 'ontable'))})\n"
        f"  (:goal (and {' '.join(tower_places(goal, 'ontable'))})))\n"
    )


def spanner_problem(num_spanners, num_nuts, num_locations, seed):
    """A task of the fixture domain spanner: bob in the shed at one end of a
    one-way corridor of locations ending at the gate, the spanners at seeded
    random places of the corridor, every nut loose at the gate."""
    generator = random.Random(seed)
    locations = [f"location{i}" for i in range(1, num_locations + 1)]
    spanners = [f"spanner{i}" for i in range(1, num_spanners + 1)]
    nuts = [f"nut{i}" for i in range(1, num_nuts + 1)]
    init = ["(at bob shed)"]
    init += [f"(at {spanner} {generator.choice(locations)}) (useable {spanner})" for spanner in spanners]
    init += [f"(loose {nut}) (at {nut} gate)" for nut in nuts]
    corridor = ["shed"] + locations + ["gate"]
    init += [f"(link {here} {there})" for here, there in zip(corridor, corridor[1:])]
    return (
        f"(define (problem spanner-{num_spanners}-{num_nuts}-{num_locations}-s{seed}) (:domain spanner)\n"
        f"  (:objects bob - man {' '.join(spanners)} - spanner {' '.join(nuts)} - nut shed {' '.join(locations)} gate - location)\n"
        f"  (:init {' '.join(init)})\n"
        f"  (:goal (and {' '.join(f'(tightened {nut})' for nut in nuts)})))\n"
    )


def delivery_problem(size, num_packages, seed):
    """A task of the fixture domain delivery: a size x size grid of cells,
    one empty truck at a seeded random cell, each package with a seeded
    random start and a different random goal cell."""
    generator = random.Random(seed)
    cells = [(row, column) for row in range(size) for column in range(size)]
    name = lambda cell: f"c{cell[0]}_{cell[1]}"
    init = []
    for row, column in cells:
        for d_row, d_column in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            if 0 <= row + d_row < size and 0 <= column + d_column < size:
                init.append(f"(adjacent {name((row, column))} {name((row + d_row, column + d_column))})")
    packages = [f"p{i}" for i in range(1, num_packages + 1)]
    init += [f"(at t1 {name(generator.choice(cells))})", "(empty t1)"]
    goal = []
    for package in packages:
        start, end = generator.sample(cells, 2)
        init.append(f"(at {package} {name(start)})")
        goal.append(f"(at {package} {name(end)})")
    return (
        f"(define (problem delivery-{size}x{size}-{num_packages}-s{seed}) (:domain delivery)\n"
        f"  (:objects {' '.join(name(cell) for cell in cells)} - cell {' '.join(packages)} - package t1 - truck)\n"
        f"  (:init {' '.join(init)})\n"
        f"  (:goal (and {' '.join(goal)})))\n"
    )
