#!/usr/bin/env bash
# Builds and runs every test: the plain build, the unit suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the log's tests under ThreadSanitizer. Each build has its own directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

build() {  # build DIR SANITIZERS BENCHMARKS
  cmake -S . -B "$1" -DOZO_SANITIZE="$2" -DOZO_BENCH="$3" >/dev/null
  cmake --build "$1" -j "$jobs"
}

build build "" ON
build build-asan "address,undefined" OFF
build build-tsan "thread" OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

status=0
echo "=== AddressSanitizer + UndefinedBehaviorSanitizer ==="
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE gl || status=1
# In the GL tests LeakSanitizer's exit-time tracer itself crashes (signal 11 in the tracer, after the test has
# passed) while Mesa's rasteriser threads wind down, so they run with AddressSanitizer's memory checks but without
# the leak check.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir build-asan --output-on-failure -j "$jobs" -L gl \
  || status=1
echo "=== ThreadSanitizer: the log ==="
# A label that picks no test is a broken build, not a pass.
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L journal --no-tests=error || status=1
echo "=== All tests ==="
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
exit $status
