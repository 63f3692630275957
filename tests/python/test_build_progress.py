"""What the set-up scripts show of a build (scripts/build_progress.py over pip's verbose output):
its stages, the build tool's step counts at the first step, every twentieth of the steps and the
last, what a step prints and, from an error or a warning on, the rest of its stage; never pip's
and CMake's own progress."""

import subprocess
import sys
from pathlib import Path

import pytest

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "build_progress.py"

START = """Using pip 23.2.1 from /venv/lib/python3.11/site-packages/pip (python 3.11)
Processing /checkout
  Running command Building wheel for vurevoz (pyproject.toml)
  *** Configuring CMake...
  loading initial cache file build/package/CMakeInit.txt
  -- The CXX compiler identification is GNU 12.2.0
  -- Configuring done (0.3s)
  *** Building project with Ninja...
  [0/2] Re-checking globbed directories...
"""
END = """  *** Installing project into wheel...
  -- Installing: /tmp/wheel/platlib/vurevoz/_vurevoz.abi3.so
  *** Making wheel...
Successfully installed vurevoz-0.1.0
"""
STAGES = ["build: Configuring CMake...", "build: Building project with Ninja..."]


def steps(total, done=None):
    return "".join(f"  [{step}/{total}] Building CXX object unit{step}.o\n" for step in range(1, (done or total) + 1))


def shown(output):
    result = subprocess.run([sys.executable, str(SCRIPT)], input=output, capture_output=True, text=True, timeout=60)
    assert (result.returncode, result.stderr) == (0, "")
    return result.stdout.splitlines()


@pytest.mark.parametrize(
    ("output", "expected"),
    [
        # The first step, then every twentieth of 100 steps; each step of a short rebuild.
        (
            START + steps(100) + END,
            STAGES + [f"build: step {step} of 100" for step in (1, *range(5, 101, 5))] + ["build: Installing project into wheel...", "build: Making wheel..."],
        ),
        (
            START + steps(3) + END,
            STAGES + [f"build: step {step} of 3" for step in (1, 2, 3)] + ["build: Installing project into wheel...", "build: Making wheel..."],
        ),
        # The last step seen is shown before the next stage, though it was not shown when it came.
        (
            START + steps(100, 7) + "  *** Installing project into wheel...\n",
            STAGES + ["build: step 1 of 100", "build: step 5 of 100", "build: step 7 of 100", "build: Installing project into wheel..."],
        ),
    ],
    ids=["long build", "short rebuild", "last step"],
)
def test_a_build_shows_its_stages_and_its_step_counts(output, expected):
    assert shown(output) == expected


def test_what_a_step_prints_is_shown_as_it_comes():
    warning = "  src/unit.cpp:3:5: warning: unused variable 'x' [-Wunused-variable]\n"
    failure = "  FAILED: [code=1] unit2.o\n  src/unit2.cpp:9:2: error: #error stop\n  ninja: build stopped: subcommand failed.\n"
    output = START + steps(2, 1) + warning + "  [2/2] Building CXX object unit2.o\n" + failure + "  *** CMake build failed\n"
    assert shown(output) == STAGES + [
        "build: step 1 of 2",
        warning.strip(),
        "build: step 2 of 2",
        "FAILED: [code=1] unit2.o",
        "src/unit2.cpp:9:2: error: #error stop",
        "ninja: build stopped: subcommand failed.",
        "build: CMake build failed",
    ]


@pytest.mark.parametrize(
    "trouble",
    [
        '  CMake Error at CMakeLists.txt:12 (find_package):\n    Could not find a package configuration file provided by "fmt".\n',
        "error: subprocess-exited-with-error\n\n  × Building wheel for vurevoz (pyproject.toml) did not run successfully.\n",
        "ERROR: Could not build wheels for vurevoz\n",
    ],
    ids=["CMake", "pip's build", "pip"],
)
def test_an_error_outside_the_steps_is_shown_with_the_rest_of_its_stage(trouble):
    output = "Processing /checkout\n  *** Configuring CMake...\n  -- Configuring done (0.3s)\n" + trouble
    assert shown(output) == ["build: Configuring CMake..."] + [line.removeprefix("  ") for line in trouble.splitlines()]
