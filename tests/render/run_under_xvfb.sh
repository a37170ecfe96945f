#!/usr/bin/env bash
# Opens the game's window on a private X server with the RenderCheck scene, lets it run 300
# frames, writes a screenshot and checks its pixels.
#   run_under_xvfb.sh LINKBATTLE TEST_RENDER OUTDIR
set -euo pipefail
exe=$1
checker=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

set +e
"$(dirname "$0")/with_xvfb.sh" "$out" "$exe" --scene RenderCheck --frames 300 \
  --screenshot "$out/screen.png" --data-dir "$out/data"
code=$?
set -e
if [ "$code" -ne 0 ]; then
  echo "linkbattle exited with $code"
  exit 1
fi
LINKBATTLE_SCREENSHOT="$out/screen.png" "$checker" --gtest_filter='Screenshot.*'
