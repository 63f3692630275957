#!/usr/bin/env bash
# Builds vurevoz with AddressSanitizer and UndefinedBehaviorSanitizer into its
# own venv (.venv-asan) and build tree (build/asan), leaving the normal build
# alone, then runs the native tests and pytest with the sanitizer runtimes
# preloaded (CPython is not built with them). Leak checks run on the native
# tests only: CPython keeps its objects alive until exit by design.
# Extra arguments go to pytest. Needs the Debian packages that setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -x .venv-asan/bin/python ] || python3 -m venv .venv-asan
mapfile -t requirements < <(python3 scripts/build_requirements.py)
.venv-asan/bin/python -m pip install -q --disable-pip-version-check "${requirements[@]}" cmake ninja pytest

# GCC leaves float-cast-overflow out of "undefined"; it is undefined behaviour all the same.
sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
# Asserts stay on; libstdc++ checks its own preconditions and lets ASan see
# reads past a vector's size but inside its capacity.
checks="-O1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS -D_GLIBCXX_SANITIZE_VECTOR"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
.venv-asan/bin/python -m pip install -q --disable-pip-version-check --no-build-isolation --no-deps \
    -C build-dir=build/asan \
    -C cmake.build-type=Debug \
    -C cmake.define.VUREVOZ_BUILD_TESTS=ON \
    -C "cmake.define.CMAKE_CXX_FLAGS=$sanitizers $checks" \
    -C "cmake.define.CMAKE_EXE_LINKER_FLAGS=$sanitizers" \
    -C "cmake.define.CMAKE_SHARED_LINKER_FLAGS=$sanitizers" \
    -C "cmake.define.CMAKE_MODULE_LINKER_FLAGS=$sanitizers" \
    .

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure --no-tests=error -j "$(nproc)"
runtimes="$(gcc -print-file-name=libasan.so):$(gcc -print-file-name=libubsan.so)"
ASAN_OPTIONS=detect_leaks=0 PYTHONMALLOC=malloc LD_PRELOAD="$runtimes" PYTHONPATH="$PWD/build/asan/tests" \
    .venv-asan/bin/python -m pytest -q tests/python "$@"
