#!/usr/bin/env python3
"""Checks every include of our C++ sources against the allowed directions
between the layers of the tree, and fails with the offending file and line.

    python scripts/check_layers.py              check the tree this script is in
    python scripts/check_layers.py --self-test  check the check on a small tree

Each source file belongs to one component (the table COMPONENTS below). A
quoted include is resolved as the compiler resolves it (the including file's
folder, then its component's private root, then src/ and the planning
stand-in's public headers) and must name a file of a component that ALLOWED
lists for the including one; an include that resolves to no file of ours is
refused as well. Angle includes of the binding runtime (<nanobind/...>,
<Python.h>) are allowed only in the components of BINDING. Inside kr/, an
include must also keep the inner order of KR_INNER_LAYERS.

Every kr-library entry point is declared in a header of src/kr/ marked "Made
by the kr library." and defined at the mirrored path under platform/kr/src/
(src/kr/X/Y.hpp, platform/kr/src/X/Y.cpp): each marked header needs its
definition file, and each definition file of the kr library (not the reader's,
nor one beside a private header of its own) its marked header.

Where the table of the design differs, the reason is given beside the rule.
"""

import re
import sys
import tempfile
from pathlib import Path

SOURCE_SUFFIXES = {".hpp", ".cpp", ".h"}
SCANNED = ("src", "platform", "tests/cpp", "tests/native")

# The areas of src/ from the bottom up: an area's native code may include the
# areas below it, its bindings (python/ folders) those areas' bindings too.
AREAS = ("foundation", "graphs", "datasets", "kr", "serialization")

# (path prefix, component): the first prefix that a file's path starts with
# gives its component; python/ folders of src/ are told apart below.
COMPONENTS = (
    ("src/module/", "module"),
    *((f"src/{area}/", area) for area in AREAS),
    ("platform/qel/include/", "qel"),
    ("platform/qel/src/", "qel/private"),
    ("platform/duvur/", "duvur"),
    ("platform/redozurarov/", "redozurarov"),
    # The kr stand-in's reader is linked by test extensions as well, so it
    # must not reach the factories and identity counters of the rest of it.
    ("platform/kr/src/reader/", "kr-stand-in/reader"),
    ("platform/kr/", "kr-stand-in"),
    ("platform/datasets/", "datasets-stand-in"),
    ("tests/cpp/", "tests/cpp"),
    ("tests/native/", "tests/native"),
)

# Where a component's quoted includes start besides its files' folders, as
# the build gives them. The kr stand-in's root is the reader library's include
# folder, which the tests reach through it.
PRIVATE_ROOTS = {
    "qel/private": ("platform/qel/src",),
    "duvur": ("platform/duvur/src",),
    "redozurarov": ("platform/redozurarov/src",),
    "kr-stand-in": ("platform/kr/src",),
    "kr-stand-in/reader": ("platform/kr/src",),
    "datasets-stand-in": ("platform/datasets/src",),
    "tests/cpp": ("tests/cpp", "platform/kr/src"),
    "tests/native": ("platform/kr/src",),
}
PUBLIC_ROOTS = ("src", "platform/qel/include")


def binding_component(area):
    return f"{area}/python"


NATIVE_SRC = set(AREAS)
ALL_SRC = NATIVE_SRC | {binding_component(area) for area in AREAS} | {"module"}


def allowed_table():
    allowed = {}
    for rank, area in enumerate(AREAS):
        lower = set(AREAS[:rank])
        # src/ reaches platform/ only through the planning stand-in's public
        # headers; the foundation and the graphs need none of it.
        planning = {"qel"} if area in ("datasets", "kr", "serialization") else set()
        allowed[area] = {area} | lower | planning
        allowed[binding_component(area)] = allowed[area] | {binding_component(a) for a in AREAS[: rank + 1]}
    # The foundation's bindings are the recipes every area uses; they see
    # nothing but the foundation.
    allowed[binding_component("foundation")] = {"foundation", binding_component("foundation")}
    # The entry composes the areas; nothing includes it.
    allowed["module"] = ALL_SRC | {"qel"}
    allowed["qel"] = {"qel", "foundation"}
    allowed["qel/private"] = {"qel", "qel/private", "foundation"}
    # The planning stand-in's bindings take their text arguments as the areas'
    # bindings do, through the foundation's recipes.
    allowed["duvur"] = {"duvur", "qel", "foundation", binding_component("foundation")}
    allowed["redozurarov"] = {"redozurarov"}
    # The stand-ins implement what src/ declares, so they see its native code
    # and, as src/ does, the planning stand-in's public headers.
    allowed["kr-stand-in"] = {"kr-stand-in", "kr-stand-in/reader", "qel"} | NATIVE_SRC
    allowed["kr-stand-in/reader"] = {"kr-stand-in/reader", "qel"} | NATIVE_SRC
    allowed["datasets-stand-in"] = {"datasets-stand-in", "qel"} | NATIVE_SRC
    allowed["tests/cpp"] = {"tests/cpp", "qel", "kr-stand-in/reader"} | NATIVE_SRC
    allowed["tests/native"] = {"tests/native", "qel", "kr-stand-in/reader"} | (ALL_SRC - {"module"})
    return allowed


ALLOWED = allowed_table()

# Single files that may include fewer or other files than their component.
FILE_RULES = {
    # The registry record header is shared with redozurarov: it includes the
    # export macro only, which marks the types that cross binaries.
    "src/serialization/dictionaries.hpp": {"src/foundation/visibility.hpp"},
}
# Components that may include single files beyond ALLOWED.
EXTRA_FILES = {
    # redozurarov shares the diagnostics and registry record headers, and the
    # module entry of every extension of ours, which sets it up once per
    # process on a thread of its own and refuses subinterpreters.
    "redozurarov": {"src/foundation/diagnostics.hpp", "src/serialization/dictionaries.hpp", "src/foundation/python/module_entry.hpp"},
}

# The inner order of kr/, src/ and the kr stand-in alike: the description
# logics sit below the policies, which read their features, so nothing in a
# kr/dl/ folder includes a file of a higher inner layer. The one exception to
# the folder names: the Uns classifiers (kr/uns/) are tables of the policy
# repository, so they sit in the policies' layer.
KR_INNER_LAYERS = (
    ("dl", ("src/kr/dl/", "platform/kr/src/dl/")),
    ("ps", ("src/kr/ps/", "platform/kr/src/ps/", "src/kr/uns/", "platform/kr/src/uns/")),
)


def kr_inner_layer(relative):
    """The rank of a path's inner layer of kr/ in KR_INNER_LAYERS, or None."""
    for rank, (_, prefixes) in enumerate(KR_INNER_LAYERS):
        if relative.startswith(prefixes):
            return rank
    return None


def kr_inner_problem(relative, target):
    """Why an include from `relative` of `target` breaks kr's inner order, or None."""
    source_rank, target_rank = kr_inner_layer(relative), kr_inner_layer(target)
    if source_rank is None or target_rank is None or target_rank <= source_rank:
        return None
    return f"kr/{KR_INNER_LAYERS[source_rank][0]} may not include kr/{KR_INNER_LAYERS[target_rank][0]} ({target})"


BINDING = {binding_component(area) for area in AREAS} | {"module", "duvur", "redozurarov", "tests/native"}
BINDING_HEADER = re.compile(r"nanobind/|Python\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def component_of(relative):
    """The component of a path relative to the root, or None for files of no layer."""
    for prefix, component in COMPONENTS:
        if relative.startswith(prefix):
            if component in AREAS and "/python/" in "/" + relative[len(prefix) :]:
                return binding_component(component)
            return component
    return None


def resolve(root, source, component, name):
    """The file a quoted include names, relative to the root, or None."""
    folders = [source.parent]
    folders += [root / private for private in PRIVATE_ROOTS.get(component, ())]
    folders += [root / public for public in PUBLIC_ROOTS]
    for folder in folders:
        candidate = folder / name
        if candidate.is_file():
            return candidate.resolve().relative_to(root.resolve()).as_posix()
    return None


def check(root):
    """Every offending include under `root`, as 'path:line: reason' lines."""
    root = Path(root)
    problems = []
    for scanned in SCANNED:
        for source in sorted((root / scanned).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            component = component_of(relative)
            if component is None:
                continue
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                delimiter, name = match.groups()
                where = f"{relative}:{number}: "
                if delimiter == "<":
                    if BINDING_HEADER.match(name) and component not in BINDING:
                        problems.append(where + f"<{name}>: the binding runtime is for bindings only ({component})")
                    continue
                target = resolve(root, source, component, name)
                if target is None:
                    problems.append(where + f'"{name}" resolves to no file of ours')
                    continue
                if relative in FILE_RULES:
                    if target not in FILE_RULES[relative]:
                        problems.append(where + f'"{name}": {relative} may include only {sorted(FILE_RULES[relative])}')
                    continue
                if (reason := kr_inner_problem(relative, target)) is not None:
                    problems.append(where + f'"{name}": {reason}')
                    continue
                target_component = component_of(target)
                if target_component in ALLOWED[component] or target in EXTRA_FILES.get(component, set()):
                    continue
                problems.append(where + f'"{name}": {component} may not include {target_component} ({target})')
    return problems


KR_MARK = "Made by the kr library"


def check_kr_entry_points(root):
    """Every kr entry-point header or definition file without its mirror, as
    'path:line: reason' lines."""
    root = Path(root)
    problems = []
    for header in sorted((root / "src/kr").rglob("*.hpp")):
        lines = header.read_text(encoding="utf-8").splitlines()
        marked = [number for number, line in enumerate(lines, start=1) if KR_MARK in line]
        relative = header.relative_to(root / "src/kr").with_suffix(".cpp").as_posix()
        if marked and not (root / "platform/kr/src" / relative).is_file():
            where = header.relative_to(root).as_posix()
            problems.append(f"{where}:{marked[0]}: declares kr entry points, defined at no platform/kr/src/{relative}")
    for source in sorted((root / "platform/kr/src").rglob("*.cpp")):
        relative = source.relative_to(root / "platform/kr/src")
        if relative.parts[0] == "reader" or source.with_suffix(".hpp").is_file():
            continue
        header = root / "src/kr" / relative.with_suffix(".hpp")
        if not header.is_file() or KR_MARK not in header.read_text(encoding="utf-8"):
            where = source.relative_to(root).as_posix()
            problems.append(f"{where}:1: defines kr entry points, declared in no marked src/kr/{relative.with_suffix('.hpp').as_posix()}")
    return problems


def self_test():
    """Checks the check on a small tree with one breach per rule."""
    files = {
        "src/foundation/index.hpp": '#include "foundation/hash.hpp"\n',
        "src/foundation/hash.hpp": '#include "graphs/indices.hpp"\n',  # line 1: upward
        "src/foundation/visibility.hpp": "",
        "src/foundation/diagnostics.hpp": '#include "foundation/visibility.hpp"\n',
        "src/foundation/python/text.hpp": '#include <nanobind/nanobind.h>\n#include "foundation/index.hpp"\n',
        "src/graphs/indices.hpp": '#include "foundation/index.hpp"\n#include <nanobind/nanobind.h>\n',  # 2: runtime
        "src/graphs/python/bind.cpp": '#include "graphs/indices.hpp"\n#include "datasets/labels.hpp"\n',  # 2: upward
        "src/datasets/labels.hpp": '#include "qel/tags.hpp"\n#include "missing.hpp"\n',  # 2: unresolved
        "src/datasets/python/bind.cpp": '#include "graphs/python/bind.cpp"\n#include "datasets/python/tag_names.hpp"\n'
        '#include "module/module.cpp"\n',  # 3: the entry
        "src/datasets/python/tag_names.hpp": '#include "qel/tags.hpp"\n',
        "src/kr/task.hpp": '#include "datasets/labels.hpp"\n#include "datasets/python/bind.cpp"\n',  # 2: bindings
        "src/serialization/dictionaries.hpp": '#include "foundation/visibility.hpp"\n#include "foundation/index.hpp"\n',  # 2
        "src/module/module.cpp": '#include "datasets/python/bind.cpp"\n',
        "platform/qel/include/qel/tags.hpp": '#include "foundation/index.hpp"\n',
        "platform/qel/src/core/model.hpp": '#include "qel/tags.hpp"\n#include "datasets/labels.hpp"\n',  # 2
        "platform/redozurarov/src/bind.cpp": '#include "foundation/diagnostics.hpp"\n#include "foundation/index.hpp"\n',  # 2
        "platform/kr/src/identities.hpp": "",
        "platform/kr/src/context.cpp": '#include "identities.hpp"\n#include "reader/reader.hpp"\n#include "kr/task.hpp"\n',
        "platform/kr/src/reader/reader.hpp": '#include "kr/task.hpp"\n#include "identities.hpp"\n',  # 2: counters
        "tests/native/probe.cpp": '#include <nanobind/nanobind.h>\n#include "datasets/python/tag_names.hpp"\n#include "reader/reader.hpp"\n'
        '#include "identities.hpp"\n',  # 4: counters
        "tests/cpp/error_text.hpp": "",
        "tests/cpp/kr/task_test.cpp": '#include "error_text.hpp"\n#include "kr/task.hpp"\n#include "datasets/python/tag_names.hpp"\n',  # 3
        # kr entry points: a marked header mirrors platform/kr/src/context.cpp;
        # one is defined nowhere (line 2), one definition file has no header.
        "src/kr/context.hpp": "/// Made by the kr library.\n",
        "src/kr/made.hpp": '#include "kr/task.hpp"\n/// Made by the kr library.\n',
        "platform/kr/src/orphan.cpp": "",
        # kr's inner order: the classifiers and the policies include each other
        # and the description logics, which include neither (one breach each,
        # in src/ and in the stand-in).
        "src/kr/dl/concepts.hpp": '#include "kr/task.hpp"\n#include "kr/ps/rule.hpp"\n',  # 2: the policies
        "src/kr/dl/python/bind.cpp": '#include "kr/dl/concepts.hpp"\n#include "kr/uns/classifier.hpp"\n',  # 2: a classifier
        "src/kr/ps/rule.hpp": '#include "kr/dl/concepts.hpp"\n#include "kr/uns/classifier.hpp"\n',
        "src/kr/uns/classifier.hpp": '#include "kr/ps/rule.hpp"\n#include "kr/dl/concepts.hpp"\n',
        "platform/kr/src/dl/factory.cpp": '#include "kr/dl/concepts.hpp"\n#include "ps/search.cpp"\n',  # 2: the policies
        "platform/kr/src/ps/search.cpp": '#include "kr/uns/classifier.hpp"\n#include "kr/dl/concepts.hpp"\n',
        # The entry-point headers that the two stand-in files define.
        "src/kr/dl/factory.hpp": "/// Made by the kr library.\n",
        "src/kr/ps/search.hpp": "/// Made by the kr library.\n",
    }
    expected = {
        "src/foundation/hash.hpp:1",
        "src/graphs/indices.hpp:2",
        "src/graphs/python/bind.cpp:2",
        "src/datasets/python/bind.cpp:3",
        "src/datasets/labels.hpp:2",
        "src/kr/task.hpp:2",
        "src/serialization/dictionaries.hpp:2",
        "platform/qel/src/core/model.hpp:2",
        "platform/redozurarov/src/bind.cpp:2",
        "platform/kr/src/reader/reader.hpp:2",
        "tests/cpp/kr/task_test.cpp:3",
        "tests/native/probe.cpp:4",
        "src/kr/made.hpp:2",
        "platform/kr/src/orphan.cpp:1",
        "src/kr/dl/concepts.hpp:2",
        "src/kr/dl/python/bind.cpp:2",
        "platform/kr/src/dl/factory.cpp:2",
    }
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for relative, text in files.items():
            (root / relative).parent.mkdir(parents=True, exist_ok=True)
            (root / relative).write_text(text, encoding="utf-8")
        found = {problem.split(": ", 1)[0] for problem in check(root) + check_kr_entry_points(root)}
    if found != expected:
        print("check_layers self-test failed")
        print("  missed:", sorted(expected - found))
        print("  wrongly reported:", sorted(found - expected))
        return 1
    print(f"check_layers self-test: {len(expected)} breaches found, nothing else")
    return 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    if arguments:
        print(__doc__)
        return 2
    root = Path(__file__).resolve().parents[1]
    problems = check(root) + check_kr_entry_points(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layer table")
        return 1
    print("check_layers: every include follows the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
