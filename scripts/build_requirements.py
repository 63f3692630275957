#!/usr/bin/env python3
"""Prints what building vurevoz needs from PyPI, one requirement a line: the
build requirements and the runtime dependencies that pyproject.toml names.
pyproject.toml is the one place that pins them (nanobind among them); the
setup scripts install what this prints.

    python3 scripts/build_requirements.py
"""

import tomllib
from pathlib import Path

PYPROJECT = Path(__file__).resolve().parent.parent / "pyproject.toml"


def main():
    with PYPROJECT.open("rb") as file:
        project = tomllib.load(file)
    for requirement in project["build-system"]["requires"] + project["project"]["dependencies"]:
        print(requirement)


if __name__ == "__main__":
    main()
