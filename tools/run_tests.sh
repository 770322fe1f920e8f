#!/usr/bin/env bash
# Builds and runs every test: the plain build, every test again under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, and the log's tests under ThreadSanitizer. Each build has its own directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh

# Builds use every core. Tests use half of them (at least one): each GL test process starts Mesa's rasteriser
# threads, one per core, and a machine full of them slows every test and the sanitizers' exit-time checks with it.
cores=$(nproc)
test_jobs=$((cores / 2 > 0 ? cores / 2 : 1))

build() {  # build DIR SANITIZERS BENCHMARKS
  cmake -S . -B "$1" -DOZO_SANITIZE="$2" -DOZO_BENCH="$3" >/dev/null
  cmake --build "$1" -j "$cores"
}

build build "" ON
build build-asan "address,undefined" OFF
build build-tsan "thread" OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Tests that run the game's own executable as a child process. The child ends through SDL_Quit, which unloads
# Mesa's GL driver (and with X11 leaves D-Bus's connection): what those libraries still held is then reported at
# the child's exit from code that is no longer mapped, so no suppression can name it. The child runs with the
# memory checks but without the leak check; the game's code is leak-checked in its in-process tests, whose
# programs keep the driver loaded (tests/ozo_gl/gl_fixture.cpp).
game_process='^(ИграТест|ДорогаТест)\.'

status=0
echo "=== AddressSanitizer + UndefinedBehaviorSanitizer + LeakSanitizer ==="
# A label or selection that picks no test is a broken build, not a pass.
ctest --test-dir build-asan --output-on-failure -j "$test_jobs" -LE gl --no-tests=error || status=1
ctest --test-dir build-asan --output-on-failure -j "$test_jobs" -L gl -E "$game_process" --no-tests=error || status=1
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$test_jobs" -L gl -R "$game_process" || status=1
echo "=== ThreadSanitizer: the log ==="
ctest --test-dir build-tsan --output-on-failure -j "$test_jobs" -L journal --no-tests=error || status=1
echo "=== All tests ==="
ctest --test-dir build --output-on-failure -j "$test_jobs" --no-tests=error || status=1
exit $status
