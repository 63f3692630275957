import importlib.metadata

import pytest
from sanitizers import SANITIZED

# Loads the extension file under its own name without running
# vurevoz/__init__.py, so that only _vurevoz's own start-up runs.
LOAD_EXTENSION = """
import importlib.util, pathlib
path = next(pathlib.Path(importlib.util.find_spec("vurevoz").origin).parent.glob("_vurevoz*.so"))
spec = importlib.util.spec_from_file_location("_vurevoz", path)
module = None
try:
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
except ImportError as error:
    print(type(error).__name__, "|", error, "|", type(error.__cause__).__name__)
    print(*(name for name in vars(module) if not name.startswith("__")) if module else [None])
"""


def test_missing_backend_raises_import_error(run_python):
    result = run_python('import sys; sys.modules["nanobind_backend"] = None' + LOAD_EXTENSION)
    assert result.stdout.strip() == (
        "ImportError | Importing the extension '_vurevoz' failed because the nanobind backend module "
        "'nanobind_backend' is not installed. Install it via 'pip install nanobind-backend'. | NoneType\nNone"
    ), result.stderr


# Runs a script on a thread too small for `_vurevoz` to fill itself there (32 KiB; 128 KiB under a
# sanitizer, whose runtime takes more than 32 KiB holds): it is filled on a thread of its own, whose
# exception the importing thread raises.
ON_SMALL_THREAD = """
import threading
threading.stack_size({kib} * 1024)
thread = threading.Thread(target=exec, args=({script!r}, {{}}))
thread.start()
thread.join()
"""


@pytest.mark.parametrize("on_small_thread", [False, True])
def test_failing_definer_turns_into_chained_import_error(run_python, on_small_thread):
    """Loading it again, with the cause gone, ended the process: the classes that the first set-up
    registered were registered again ("refusing to add duplicate key")."""
    load = ON_SMALL_THREAD.format(kib=128 if SANITIZED else 32, script=LOAD_EXTENSION) if on_small_thread else LOAD_EXTENSION
    result = run_python('import sys; sys.modules["redozurarov.diagnostics"] = None' + load + 'del sys.modules["redozurarov.diagnostics"]' + load)
    assert result.stdout.splitlines() == [
        "ImportError | Encountered an error while initializing the extension. | ModuleNotFoundError",
        # kr failed while being filled: the submodules after it were never created.
        "graphs datasets kr",
        "ImportError | _vurevoz cannot be set up in this process any more: its set-up failed part way at an earlier import. | NoneType",
        "",
    ], result.stderr


@pytest.mark.parametrize(
    "prelude",
    ["", "import duvur", "import redozurarov.diagnostics", "import redozurarov.serialization; import duvur"],
)
def test_import_works_after_any_sibling_package(run_python, prelude):
    result = run_python(f"{prelude}\nfrom vurevoz import graphs, datasets, kr, serialization\nprint(kr.__name__)")
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "vurevoz._vurevoz.kr"


# Each extension and what a second module object of it shares with the first: submodules, classes.
EXTENSIONS = {
    "vurevoz._vurevoz": ["kr", "graphs", "kr.ParseError"],
    "duvur._duvur": ["formalism", "PlanningDomain"],
    "redozurarov._redozurarov": ["Diagnostic", "Dictionaries"],
}


@pytest.mark.parametrize("extension", EXTENSIONS)
def test_second_import_shares_the_first_tree_without_refilling_the_backend(run_python, extension):
    """As when an exception raised right after the set-up (a signal handler's, held back during it)
    makes the import system drop the new module: a set-up run again ended the process."""
    result = run_python(
        f"""
        import importlib, operator, sys, warnings
        warnings.simplefilter("error")
        import vurevoz, nanobind_backend
        first = sys.modules.pop({extension!r})
        calls = []
        fill = nanobind_backend.fill
        nanobind_backend.fill = lambda *args: calls.append(args) or fill(*args)
        second = importlib.import_module({extension!r})
        assert second is not first and second.__name__ == {extension!r}
        shared = operator.attrgetter(*{EXTENSIONS[extension]!r})
        assert shared(second) == shared(first)
        print(len(calls))
        """
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "0"


def test_one_distribution_holds_the_three_import_packages():
    """pip knows the one distribution `vurevoz`; `duvur` and `redozurarov` are import packages in it."""
    files = {str(file) for file in importlib.metadata.distribution("vurevoz").files}
    assert {"vurevoz/__init__.py", "duvur/__init__.py", "redozurarov/__init__.py"} <= files
    for package in ("duvur", "redozurarov"):
        with pytest.raises(importlib.metadata.PackageNotFoundError):
            importlib.metadata.distribution(package)
