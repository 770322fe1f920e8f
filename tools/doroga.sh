#!/usr/bin/env bash
# Plays a scripted road through the built game on a virtual X server of its own (Xvfb) with real X input
# (xdotool), taking a screenshot (scrot) at each stop: bash tools/doroga.sh BUILD_DIR. The game runs in
# BUILD_DIR/zapusk; the screenshots go to BUILD_DIR/snimki/. Exits with the game's status.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
snimki="$build/snimki"
mkdir -p "$snimki"
rm -f "$snimki"/*.png

# Xvfb picks a free display number itself and writes it to fd 3. -noreset: a server that resets whenever its last
# client leaves (each screenshot does) refuses whoever connects meanwhile, the game among them.
nomer_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$nomer_file" >/dev/null 2>&1 &
xvfb=$!
igra=""
ubrat() {
  [ -n "$igra" ] && kill "$igra" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$nomer_file"
}
trap ubrat EXIT
for _ in $(seq 50); do [ -s "$nomer_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$nomer_file")"

cd "$build/zapusk"
# The X11 driver by name: an SDL_VIDEODRIVER inherited from the caller's shell would open the game away from the
# virtual X server that the screenshots are taken of.
SDL_VIDEODRIVER=x11 ../src/shariki &
igra=$!

# The window fills the 1024 x 768 screen; positions below are fractions of it.
snimok() { sleep "${2:-1}"; scrot -o "$snimki/$1.png"; }
shchelchok() { xdotool mousemove "$(( $1 * 1024 / 100 ))" "$(( $2 * 768 / 100 ))" click 1; }

snimok 01_zastavka 2
xdotool key Return
snimok 02_vybor_urovnya
shchelchok 22 28      # level 1
snimok 03_uroven_1 4  # the chains roll in
for _ in 1 2 3; do    # aim a little to the side and fire
  xdotool mousemove_relative -- 40 0 click 1
  sleep 0.6
done
snimok 04_vystrely
xdotool key m         # the aeroplane
snimok 05_samolyot 3
xdotool key Escape    # the level (or, without one, the level selection) closes
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Escape

status=0
wait "$igra" || status=$?
igra=""
echo "The game ended with status $status; its log is $build/zapusk/журнал.log."
echo "Screenshots of the road: $snimki/"
ls "$snimki"
exit "$status"
