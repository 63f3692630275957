"""The benchmarks' command line: --help prints the usage and the script's whole module text and
exits before anything runs, without the peer libraries and the test extensions (which `pip install`
leaves out); a run without a peer or a test extension it needs, given a folder that does not serve
or a number out of its option's range, stops with the usage and one line that names what is wrong."""

import ast
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
BENCH = ROOT / "bench"
SCRIPTS = sorted(path.name for path in BENCH.glob("*.py") if '\nif __name__ == "__main__":' in path.read_text())
# The modules of the test extensions, one per source file.
TEST_EXTENSIONS = sorted("_" + path.stem for path in (ROOT / "tests" / "native").glob("*.cpp"))

# python -c WITHOUT NAME,... SCRIPT ARGUMENTS...: the script as if the modules NAME,... were not installed.
WITHOUT = """
import runpy, sys
sys.modules.update(dict.fromkeys(sys.argv[1].split(","), None))
sys.argv = sys.argv[2:]
sys.path.insert(0, str(__import__("pathlib").Path(sys.argv[0]).parent))
runpy.run_path(sys.argv[0], run_name="__main__")
"""


def test_the_scripts_and_the_test_extensions_are_found():
    assert {"successors.py", "graphs.py", "sketch_search.py", "interrupt_lateness.py", "ext_evaluation.py"} <= set(SCRIPTS)
    assert {"_base_probe", "_ext_probe", "_uns_probe"} <= set(TEST_EXTENSIONS)


@pytest.mark.parametrize("script", SCRIPTS)
def test_help_prints_the_usage_and_the_whole_module_text_and_runs_nothing(script):
    """Without the test extensions, as after `pip install .`."""
    text = ast.get_docstring(ast.parse((BENCH / script).read_text()), clean=False)
    command = [sys.executable, "-c", WITHOUT, ",".join(TEST_EXTENSIONS), str(BENCH / script), "--help"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    assert (result.returncode, result.stderr) == (0, ""), result.stderr
    assert result.stdout.startswith(f"usage: {script} ")
    assert f"\n\n{text.strip()}\n\n" in result.stdout, result.stdout
    # Its commands run in any checkout: the other build that --against names is a relative path.
    assert "--against /" not in text, text
    # The options come last: nothing of a run follows them.
    assert result.stdout.rsplit("\n\n", 1)[-1].startswith("options:\n  -h, --help"), result.stdout


PIP = "(pip install "
TEST_BUILD = "bash scripts/test.sh builds them into build/package/tests"


@pytest.mark.parametrize(
    ("script", "missing", "remedy"),
    [
        ("graphs.py", "igraph", PIP),
        ("graphs.py", "networkx", PIP),
        ("certificates.py", "networkx", PIP),
        ("ext_evaluation.py", "_base_probe", TEST_BUILD),
        ("ext_evaluation.py", "_ext_probe", TEST_BUILD),
        ("uns_evaluation.py", "_uns_probe", TEST_BUILD),
        ("view_uses.py", "_base_probe", TEST_BUILD),
    ],
)
def test_a_missing_peer_or_test_extension_stops_the_run_with_the_usage_and_one_line(script, missing, remedy):
    result = subprocess.run([sys.executable, "-c", WITHOUT, missing, str(BENCH / script)], capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    assert (result.returncode, result.stdout) == (2, ""), result.stderr
    usage, refusal = result.stderr.rstrip("\n").rsplit("\n", 1)
    assert usage.startswith(f"usage: {script} ")
    assert refusal.startswith(f"{script}: error: needs ") and missing in refusal and remedy in refusal, refusal


@pytest.mark.parametrize(
    ("script", "arguments", "refusal"),
    [
        ("planning_collection.py", ["{missing}"], "{missing}: no such folder"),
        ("features.py", ["--samples", "{missing}"], "--samples {missing}: no such folder"),
        # Numbers out of their option's range, of each argument type.
        ("features.py", ["--repeat", "0"], "argument --repeat: '0' is not a whole number of at least 1"),
        ("view_uses.py", ["--calls", "many"], "argument --calls: 'many' is not a whole number of at least 1"),
        ("module_programs.py", ["--lifted-up-to", "-1"], "argument --lifted-up-to: '-1' is not a whole number of at least 0"),
        ("reader_stack.py", ["--small", "128", "1"], "argument --small: '1' is not a whole number from 32 to 8192"),
        ("sketch_search.py", ["--time-limit", "nan"], "argument --time-limit: 'nan' is not a number of seconds above 0 and at most "),
        ("state_memory.py", ["--max-time", "0"], "argument --max-time: '0' is not a number of seconds above 0 and at most "),
        ("search_lateness.py", ["--signal-at", "-0.5"], "argument --signal-at: '-0.5' is not a number of seconds of at least 0 and at most "),
        ("interrupt_lateness.py", ["--timeout", "inf"], "argument --timeout: 'inf' is not a number of seconds above 0 and at most "),
        ("sketch_search.py", ["--our-memory-limit", "inf"], "argument --our-memory-limit: 'inf' is not a number of GiB above 0 and at most "),
        ("module_programs.py", ["--memory-limit", "0G"], "argument --memory-limit: '0G' is not a memory size above 0 in the driver's syntax"),
    ],
)
def test_an_argument_that_does_not_serve_stops_the_run_with_the_usage_and_one_line(tmp_path, script, arguments, refusal):
    """Before anything runs: a folder that does not exist, or a number out of the range of its
    option (a count of 0, a text that is no number, a time limit of NaN, 0 or infinity, a moment
    before the start, a memory limit of 0 or infinity)."""
    folders = {"missing": tmp_path / "missing"}
    command = [sys.executable, str(BENCH / script), *(argument.format(**folders) for argument in arguments)]
    result = subprocess.run(command, capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    assert (result.returncode, result.stdout) == (2, ""), result.stderr
    usage, line = result.stderr.rstrip("\n").rsplit("\n", 1)
    assert usage.startswith(f"usage: {script} ")
    assert line.startswith(f"{script}: error: {refusal.format(**folders)}"), line
