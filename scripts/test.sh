#!/usr/bin/env bash
# Builds vurevoz with its native tests and runs the whole suite: the native
# tests through ctest, then the Python tests through pytest. Fails when either
# runs no test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -C cmake.define.VUREVOZ_BUILD_TESTS=ON
.venv/bin/ctest --test-dir build/package --output-on-failure --no-tests=error -j "$(nproc)"
PYTHONPATH="$PWD/build/package/tests" .venv/bin/python -m pytest -q tests/python "$@"
