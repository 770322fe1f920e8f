#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quick when nothing is missing.
# libspdlog-dev is for bench_journal's comparison only: nothing else links it.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libgl-dev
  libgl1-mesa-dri libglx-mesa0 xvfb xauth xdotool scrot nlohmann-json3-dev fonts-liberation libgtest-dev
  libgmock-dev libbenchmark-dev libcsv-dev libspdlog-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
