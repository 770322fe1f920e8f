#!/usr/bin/env bash
# Builds everything and starts the game in its run directory, build/zapusk: the build writes the settings files, the
# level files and the resource folders there (tools/generator), and the game reads them relative to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/src/shariki ]; then
  echo "The engine's libraries and tests are built; the game itself does not exist yet, so nothing runs."
  exit 0
fi
cd build/zapusk && exec ../src/shariki
