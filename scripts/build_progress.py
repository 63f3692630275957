#!/usr/bin/env python3
"""Shows the progress of the package build from pip's verbose output, read on standard input: the
build's stages (the "***" lines of scikit-build-core: configuring, building, installing, making
the wheel), the build tool's step count at its first step, every twentieth of its steps and its
last step, all that a step prints (a compiler's warnings and errors) as it comes, and, from an
error or a warning of CMake or pip on, every line up to the next stage. The rest (pip's and
CMake's own progress) is left to the whole output, which the caller keeps. So a build of minutes
shows that it is working in a few dozen lines, in a terminal and in CI's log alike, and a failed
one why.

    pip install -v ... 2>&1 | tee LOG | python3 scripts/build_progress.py
"""

import re
import sys

STAGE = re.compile(r"\s*\*\*\* (.*)")
# Ninja's status line of a step: "[done/total] description".
STEP = re.compile(r"\s*\[(\d+)/(\d+)\] ")
# The first line of an error or a warning outside the steps: CMake's, pip's, Python's.
TROUBLE = re.compile(r"\s*(CMake (Error|Warning)|ERROR:|error:|Traceback )")
# pip indents the lines of the build it runs by two blanks.
INDENT = "  "
PARTS = 20


def progress(lines, write):
    """Writes, through `write`, the lines to show of pip's verbose output `lines`."""
    showing = False  # a step's output, or an error's, until the next stage
    shown = None  # (total, the last part of it shown)
    unshown = None  # the last step's line when it was not shown
    for line in lines:
        line = line.rstrip("\n")
        stage = STAGE.fullmatch(line)
        step = STEP.match(line)
        if stage:
            if unshown:
                write(unshown)
                unshown = None
            write(f"build: {stage.group(1)}")
            showing = stage.group(1).startswith("Building")
        elif step:
            done, total = int(step.group(1)), int(step.group(2))
            part = done * PARTS // total
            text = f"build: step {done} of {total}"
            if done > 0 and (shown is None or shown[0] != total or part > shown[1] or done == total):
                write(text)
                shown, unshown = (total, part), None
            elif done > 0:
                unshown = text
        elif showing or TROUBLE.match(line):
            showing = True
            write(line.removeprefix(INDENT))
    if unshown:
        write(unshown)


def main():
    progress(sys.stdin, lambda text: print(text, flush=True))


if __name__ == "__main__":
    main()
