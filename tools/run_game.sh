#!/usr/bin/env bash
# Builds the game and its data (not the tests or benchmarks) and starts it in its run directory, build/zapusk: the
# build writes the settings files, the level files and the resource folders there (tools/generator), and the game
# reads them relative to it. On a machine with no display the game runs on a virtual X server instead, a short
# scripted road is played through it, and its screenshots are left in build/snimki/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target shariki dannye
if [ -n "${DISPLAY:-}" ]; then
  cd build/zapusk && exec ../src/shariki
fi
exec bash tools/doroga.sh build
