"""Fast Downward as a peer of the benchmarks: its translator and its blind
search on PDDL files, each under a time limit, in a folder of their own.

Fast Downward comes from PyPI's `up-fast-downward` (`pip install
up-fast-downward`), found in this interpreter or named by a path of
fast-downward.py; it is not a test dependency."""

import importlib.util
import os
import pathlib
import re
import signal
import subprocess
import sys
import tempfile


def run_limited(command, time_limit, cwd=None):
    """The command's exit code, output and error text; None for the code when
    it ran out of time, and then its whole process group is ended."""
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=cwd, start_new_session=True) as process:
        try:
            output, errors = process.communicate(timeout=time_limit)
            return process.returncode, output, errors
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            output, errors = process.communicate()
            return None, output, errors


def fast_downward_script(given=None):
    """The path of fast-downward.py: `given`, else the one of this
    interpreter's up-fast-downward; None where neither exists."""
    if given:
        return pathlib.Path(given)
    package = importlib.util.find_spec("up_fast_downward")
    if package is None or not package.submodule_search_locations:
        return None
    script = pathlib.Path(next(iter(package.submodule_search_locations))) / "downward" / "fast-downward.py"
    return script if script.is_file() else None


def run_fast_downward(script, domain_file, problem_file, time_limit):
    """Translator wall-clock seconds (as it reports them); blind search's
    expanded states and seconds on the translator's output. Keys missing
    where a step failed or ran out of time."""
    result = {}
    with tempfile.TemporaryDirectory() as folder:
        code, translate_output, _ = run_limited([sys.executable, str(script), "--translate", str(domain_file), str(problem_file)], time_limit, folder)
        if code is None:
            return result
        done = re.search(r"Done! \[[\d.]+s CPU, ([\d.]+)s wall-clock\]", translate_output)
        if not done or not (pathlib.Path(folder) / "output.sas").is_file():
            return result
        result["FD translate s"] = float(done.group(1))
        code, search_output, _ = run_limited([sys.executable, str(script), "--search-time-limit", f"{int(time_limit)}s", "output.sas", "--search", "astar(blind())"],
                                             2 * time_limit, folder)
        expanded = re.findall(r"Expanded (\d+) state\(s\)\.", search_output)
        seconds = re.search(r"Search time: ([\d.]+)s", search_output)
        if expanded:
            result["FD blind expanded"] = int(expanded[-1])
        if seconds:
            result["FD blind s"] = float(seconds.group(1))
    return result
