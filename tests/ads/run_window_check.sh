#!/usr/bin/env bash
# Opens the game's window on a private X server with the AdsCheck scene and plays a rewarded
# request with real clicks (xdotool): the button opens the ad network's screen, its close button
# ends it, the reward's return line is logged once, and the game takes clicks again.
#   run_window_check.sh LINKBATTLE OUTDIR
set -euo pipefail
exe=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
log="$out/game.log"

exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  [ -s "$out/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start:"; cat "$out/xvfb.log"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$out/display")"

# See run_under_xvfb.sh: the display libraries' leaks are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

SDL_AUDIODRIVER=dummy "$exe" --scene AdsCheck --data-dir "$out/data" --ntp-servers 127.0.0.1:9 >"$log" 2>&1 &
game=$!

# Waits up to 30 s for a log line holding the fragment.
wait_for() {
  for _ in $(seq 1 300); do
    grep -qF -- "$1" "$log" && return 0
    kill -0 "$game" 2>/dev/null || { echo "the game quit while waiting for: $1"; cat "$log"; exit 1; }
    sleep 0.1
  done
  echo "no line with: $1"
  cat "$log"
  exit 1
}
count() { grep -cF -- "$1" "$log" || true; }

wait_for "[Adcove][Rewarded] Loaded."
window=$(xdotool search --sync --name "Link Battle" | head -1)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# The "Watch ad" button: 640 x 160 canvas units, 440 below the centre of a 540 x 960 window.
click 270 700
wait_for "[AdNetwork] Test suite shown; close button at"
close=$(grep -oE 'close button at [0-9]+,[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+,[0-9]+')
# A click beside the close button stays with the screen.
click 100 "${close#*,}"
click "${close%,*}" "${close#*,}"
wait_for "[AdNetwork] Test suite closed"
wait_for "[Adcove][INTERNAL] Returned after Test Suite; granting reward"

# The game runs on and takes clicks again: the button opens a second request.
click 270 700
for _ in $(seq 1 300); do
  [ "$(count "[AdNetwork] Test suite shown")" -ge 2 ] && break
  sleep 0.1
done
returns=$(count "[Adcove][INTERNAL] Returned after Test Suite; granting reward")
shown=$(count "[AdNetwork] Test suite shown")

kill -TERM "$game"
code=0
wait "$game" || code=$?
game=""
if [ "$returns" -ne 1 ] || [ "$shown" -ne 2 ] || [ "$code" -ne 0 ]; then
  echo "return lines: $returns (want 1), screens shown: $shown (want 2), exit code: $code (want 0)"
  cat "$log"
  exit 1
fi
echo "ads window check passed"
