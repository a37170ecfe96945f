#!/usr/bin/env bash
# Starts the game in a window with SDL choosing its own sound driver (run by with_xvfb.sh, which
# otherwise picks the silent one): the sound library prints nothing of its own, and the game says
# in at most one line that it plays without sound (none where a sound device opens).
#   with_xvfb.sh OUTDIR quiet_sound_check.sh LINKBATTLE OUTDIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
code=0
env -u SDL_AUDIODRIVER "$exe" --data-dir "$out/data" --ntp-servers 127.0.0.1:9 --frames 5 \
  >"$out/stdout" 2>"$out/stderr" || code=$?
if [ "$code" -ne 0 ]; then
  echo "the game stopped with exit code $code"
  cat "$out/stdout" "$out/stderr"
  exit 1
fi
if grep -q "^ALSA lib" "$out/stdout" "$out/stderr"; then
  echo "the sound library printed its own lines:"
  cat "$out/stderr"
  exit 1
fi
lines=$(cat "$out/stdout" "$out/stderr" | grep -c "\[Audio\]" || true)
if [ "$lines" -gt 1 ]; then
  echo "$lines lines about the sound device, want at most one:"
  grep "\[Audio\]" "$out/stdout" "$out/stderr"
  exit 1
fi
echo "quiet sound check passed"
