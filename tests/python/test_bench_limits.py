"""The benchmarks' memory limits against the hard address-space limit of their process (`ulimit -v`,
as on many cluster nodes): a limit given above it is refused before anything runs, with status 2,
the command's usage and then one line that names the option, its value and the hard limit."""

import re
import subprocess
import sys
from pathlib import Path

import pytest

BENCH = Path(__file__).resolve().parents[2] / "bench"

# python -c UNDER_A_HARD_LIMIT SCRIPT ARGUMENTS...: the benchmark under a hard limit of 1 GiB above
# what the interpreter maps so far. A sanitizer's runtime maps more than 100,000 GiB, so the limit given is
# made here, above that hard limit: ABOVE in an argument becomes a number of GiB over it.
UNDER_A_HARD_LIMIT = """
import resource, runpy, sys
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (used + 2**30, used + 2**30))
above = str(100000 + 2 * (used + 2**30) // 2**30)
sys.argv = [argument.replace("ABOVE", above) for argument in sys.argv[1:]]
sys.path.insert(0, str(__import__("pathlib").Path(sys.argv[0]).parent))
runpy.run_path(sys.argv[0], run_name="__main__")
"""

REFUSAL = re.compile(r"(\S+): error: (\S+) of ([\d.]+) GiB is above the hard address-space limit of ([\d.]+) GiB \(ulimit -v\)")


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="reads /proc")
@pytest.mark.parametrize(
    "script, option",
    [("sketch_search.py", "--memory-limit"), ("sketch_search.py", "--our-memory-limit"), ("module_programs.py", "--memory-limit")],
)
def test_a_limit_above_the_hard_limit_is_refused_with_the_usage_and_one_line(script, option):
    given = "ABOVE" if option == "--our-memory-limit" else "ABOVEG"
    result = subprocess.run([sys.executable, "-c", UNDER_A_HARD_LIMIT, str(BENCH / script), option, given], capture_output=True, text=True, timeout=120)
    assert (result.returncode, result.stdout) == (2, ""), result.stderr
    usage, refusal = result.stderr.rstrip("\n").rsplit("\n", 1)
    assert usage.startswith("usage: ") and "\n" + script + ":" not in usage
    named = REFUSAL.fullmatch(refusal)
    assert named, refusal
    assert named.group(1, 2) == (script, option)
    assert float(named.group(3)) >= 100000 and float(named.group(3)) > float(named.group(4))
