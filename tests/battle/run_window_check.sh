#!/usr/bin/env bash
# Plays the battle in the game's window with real mouse input (xdotool) on the display it is
# given (tests/render/with_xvfb.sh makes a private one): the first scene's play button opens the
# battle scene, its start button starts the stage, and drags across the board make links that
# the board accepts, turn after turn.
#   with_xvfb.sh OUTDIR run_window_check.sh LINKBATTLE OUTDIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
log="$out/game.log"

game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null || true' EXIT

SDL_AUDIODRIVER=dummy "$exe" --data-dir "$out/data" --ntp-servers 127.0.0.1:9 >"$log" 2>&1 &
game=$!

accepted() { grep -c "FinishSelect ()" "$log" || true; }
for _ in $(seq 1 300); do
  grep -qF "LoadBalanceData" "$log" && break
  kill -0 "$game" 2>/dev/null || { echo "the game quit before it started"; cat "$log"; exit 1; }
  sleep 0.1
done
window=$(xdotool search --sync --name "Link Battle" | head -1)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# A 540 x 960 window: the first scene's play button 42 % up from the bottom, the battle's start
# button 58 % up; the board fills the lower half.
# Across the pile, row by row with the button held: from the floor up on even tries, from the
# top down on odd ones, so that a colour the opening lesson refuses is not the first every time.
sweep() {
  local rows="880 810 740 670 600"
  [ $(($1 % 2)) -eq 1 ] && rows="600 670 740 810 880"
  local first=1
  for y in $rows; do
    for x in $(seq 90 24 450); do
      [ $(((y / 70) % 2)) -eq 0 ] && px=$x || px=$((540 - x))
      if [ $first -eq 1 ]; then
        xdotool mousemove --window "$window" "$px" "$y" mousedown 1
        first=0
      else
        xdotool mousemove --window "$window" "$px" "$y"
      fi
      sleep 0.01
    done
  done
  xdotool mouseup 1
}
want=1
for try in $(seq 1 60); do
  # Until the first link: the play button (again, should the first window frames have missed
  # the click), then the start button; on the battle's board they do nothing before the start.
  if [ "$(accepted)" -eq 0 ]; then
    click 270 557
    sleep 0.8
    click 270 403
  fi
  sleep 0.6
  sweep "$try"
  sleep 0.3
  if [ "$(accepted)" -ge "$want" ]; then
    [ "$want" -ge 3 ] && break
    want=$((want + 1))
    # The hero attacks and the enemy answers before the board takes touches again.
    sleep 3
  fi
done
links=$(accepted)
kill -0 "$game" 2>/dev/null || { echo "the game quit while playing"; cat "$log"; exit 1; }
kill -TERM "$game"
code=0
wait "$game" || code=$?
game=""
if [ "$links" -lt 3 ] || [ "$code" -ne 0 ]; then
  echo "links accepted: $links (want 3), exit code: $code (want 0)"
  cat "$log"
  exit 1
fi
echo "battle window check passed: $links links"
