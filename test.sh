#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (with sanitizers) and runs every test with ctest,
# then runs each fuzz target for a short bounded time on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap
jobs=$(nproc)

cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"

# Benchmarks are built (so they keep compiling) but not timed here.
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
./scripts/run-fuzz build-fuzz/bin "${FUZZ_SECONDS:-180}"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The leak check at exit skips dynamic TLS blocks: a block of a library that the GL driver loads and unloads
# at run time stays listed with a stale address, and reading it crashed the checker's tracer after tests
# that had passed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
ctest --output-on-failure -j "$jobs" --timeout 300
