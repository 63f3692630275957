"""The benchmarks' command line: --help prints the usage and the script's whole module text and
exits before anything runs, without the peer libraries; a run without a peer it needs stops with
the usage and one line that names the peer."""

import ast
import subprocess
import sys
from pathlib import Path

import pytest

BENCH = Path(__file__).resolve().parents[2] / "bench"
SCRIPTS = sorted(path.name for path in BENCH.glob("*.py") if '\nif __name__ == "__main__":' in path.read_text())

# python -c WITHOUT PEER SCRIPT ARGUMENTS...: the script as if PEER were not installed.
WITHOUT = """
import runpy, sys
sys.modules[sys.argv[1]] = None
sys.argv = sys.argv[2:]
sys.path.insert(0, str(__import__("pathlib").Path(sys.argv[0]).parent))
runpy.run_path(sys.argv[0], run_name="__main__")
"""


def test_the_scripts_are_found():
    assert {"successors.py", "graphs.py", "sketch_search.py"} <= set(SCRIPTS)


@pytest.mark.parametrize("script", SCRIPTS)
def test_help_prints_the_usage_and_the_whole_module_text_and_runs_nothing(script):
    text = ast.get_docstring(ast.parse((BENCH / script).read_text()), clean=False)
    result = subprocess.run([sys.executable, str(BENCH / script), "--help"], capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    assert (result.returncode, result.stderr) == (0, ""), result.stderr
    assert result.stdout.startswith(f"usage: {script} ")
    assert f"\n\n{text.strip()}\n\n" in result.stdout, result.stdout
    # The options come last: nothing of a run follows them.
    assert result.stdout.rsplit("\n\n", 1)[-1].startswith("options:\n  -h, --help"), result.stdout


@pytest.mark.parametrize(("script", "peer"), [("graphs.py", "igraph"), ("graphs.py", "networkx"), ("certificates.py", "networkx")])
def test_a_missing_peer_stops_the_run_with_the_usage_and_one_line(script, peer):
    result = subprocess.run([sys.executable, "-c", WITHOUT, peer, str(BENCH / script)], capture_output=True, text=True, timeout=60)
    assert (result.returncode, result.stdout) == (2, ""), result.stderr
    usage, refusal = result.stderr.rstrip("\n").rsplit("\n", 1)
    assert usage.startswith(f"usage: {script} ")
    assert refusal.startswith(f"{script}: error: needs ") and peer in refusal and "(pip install " in refusal, refusal
