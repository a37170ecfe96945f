#!/usr/bin/env bash
# Runs a command on a private X server and exits with its code.
#   with_xvfb.sh OUTDIR COMMAND [ARGS...]
set -euo pipefail
out=$1
shift
mkdir -p "$out"

# Xvfb picks a free display number itself and tells it on a file descriptor.
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$out/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start:"; cat "$out/xvfb.log"; exit 1; }
  sleep 0.1
done
display=$(tr -d '[:space:]' <"$out/display")
[ -n "$display" ] || { echo "Xvfb gave no display number"; exit 1; }

# Under the sanitizers this run still checks memory errors and undefined behaviour, but not
# leaks: the display libraries SDL loads and unloads leave blocks whose stacks point into
# unmapped code, so no suppression can name them. Our own code's leaks are checked by the
# headless tests, which draw through the same paths.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

set +e
DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$@"
code=$?
set -e
exit "$code"
