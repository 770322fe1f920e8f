#!/usr/bin/env bash
# Builds every tools/fuzz/<name>_fuzz.cpp as a libFuzzer target with clang++ (AddressSanitizer and
# UndefinedBehaviorSanitizer on, the engine's sources compiled alongside) and runs one of them.
#
#   bash tools/fuzz.sh NAME [SECONDS] [libFuzzer options...]
#   bash tools/fuzz.sh mesh 120                  # two minutes of tools/fuzz/mesh_fuzz.cpp
#   bash tools/fuzz.sh mesh 0 -runs=1000000      # a million executions, no time limit
#   bash tools/fuzz.sh --build                   # build every target, run none
#
# Everything lands in build-fuzz/: objects, the targets, the corpus of each target (build-fuzz/korpus/NAME) and
# crash reproducers (build-fuzz/nahodki/NAME). A crash is replayed with build-fuzz/NAME_fuzz FILE.
# Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

CXX=${CXX:-clang++}
B=build-fuzz
name=${1:-}
if [ -z "$name" ]; then
  echo "usage: bash tools/fuzz.sh NAME [SECONDS] [libFuzzer options...] | --build" >&2
  exit 2
fi
shift
seconds=${1:-60}
[ $# -gt 0 ] && shift

if ! command -v "$CXX" >/dev/null; then
  echo "fuzz.sh: $CXX not found (Debian: apt-get install clang)" >&2
  exit 1
fi

mkdir -p "$B"
pkgs="sdl2 SDL2_image SDL2_ttf gl"
export FUZZ_CXX="$CXX"
export FUZZ_CFLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined \
  -fno-sanitize-recover=undefined -I. $(pkg-config --cflags $pkgs)"
export FUZZ_LIBS="$(pkg-config --libs $pkgs) -lpthread"

# The engine's sources go into one archive, so a target links only the objects it needs; the targets'
# own files get the fuzzer's coverage instrumentation like everything else.
make --no-print-directory -j4 -f - B="$B" <<'MAKE'
SRC := $(wildcard my_utils/*.cpp ozo/*.cpp ozo/zavisimost/*.cpp tools/zapis/*.cpp)
OBJ := $(patsubst %.cpp,$(B)/obj/%.o,$(SRC))
TARGETS := $(patsubst tools/fuzz/%.cpp,$(B)/%,$(wildcard tools/fuzz/*_fuzz.cpp))
FLAGS := $(FUZZ_CFLAGS) -fsanitize=fuzzer-no-link

all: $(TARGETS)

$(B)/obj/%.o: %.cpp
	@mkdir -p $(@D)
	$(FUZZ_CXX) $(FLAGS) -MMD -MP -c $< -o $@

$(B)/libozo_fuzz.a: $(OBJ)
	rm -f $@ && ar rcs $@ $^

$(B)/%_fuzz: $(B)/obj/tools/fuzz/%_fuzz.o $(B)/libozo_fuzz.a
	$(FUZZ_CXX) $(FUZZ_CFLAGS) -fsanitize=fuzzer $^ $(FUZZ_LIBS) -o $@

.SECONDARY:
-include $(OBJ:.o=.d) $(patsubst $(B)/%,$(B)/obj/tools/fuzz/%.d,$(TARGETS))
MAKE

[ "$name" = "--build" ] && exit 0
target="$B/${name}_fuzz"
if [ ! -x "$target" ]; then
  echo "fuzz.sh: no target tools/fuzz/${name}_fuzz.cpp" >&2
  exit 1
fi
korpus="$B/korpus/$name"
nahodki="$B/nahodki/$name"
mkdir -p "$korpus" "$nahodki"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$target" -max_total_time="$seconds" -artifact_prefix="$nahodki/" -print_final_stats=1 "$@" "$korpus"
