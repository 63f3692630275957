#!/usr/bin/env bash
# Installs what building, testing and running vurevoz needs, then builds and
# installs the package into .venv. Safe to run again: it installs only what is
# missing and rebuilds only what changed (the build tree build/package and
# ccache persist; `pip install .` builds elsewhere and leaves the tree alone).
# Extra arguments go to the package build (scikit-build-core settings).
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of compile jobs (all cores by
# default); each takes up to about 1 GiB of memory.
set -euo pipefail
cd "$(dirname "$0")/.."

apt_packages=(g++ python3-dev python3-venv ccache libboost-graph1.81-dev libboost-json1.81-dev libfmt-dev libtbb-dev libgtest-dev libnauty2-dev)
missing=()
for package in "${apt_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ -x .venv/bin/python ] || python3 -m venv .venv
# Debian 12's venv brings pip 23.0, which lacks -C, the short form of
# --config-settings that the package builds below take.
.venv/bin/python -m pip install -q --disable-pip-version-check "pip>=23.1"
mapfile -t requirements < <(python3 scripts/build_requirements.py)
.venv/bin/python -m pip install -q --disable-pip-version-check "${requirements[@]}" cmake ninja pytest

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
start=$(date +%s)
# The build's whole output goes to build/setup.log; what is shown of it meanwhile is its stages,
# the build tool's step counts, what the steps print and the errors (scripts/build_progress.py).
mkdir -p build
log=build/setup.log
if ! .venv/bin/python -m pip install -v --disable-pip-version-check --no-build-isolation --no-deps -C build-dir=build/package "$@" . 2>&1 \
    | tee "$log" | .venv/bin/python scripts/build_progress.py; then
    echo "build: failed; its whole output is in $log" >&2
    exit 1
fi
echo "build: $(( $(date +%s) - start )) s"
