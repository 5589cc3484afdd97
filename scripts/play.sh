#!/usr/bin/env bash
# Sets up, builds and starts the game in a window; options are passed on (see build/zintaro --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --packages
# Only the game is built. A configured build folder keeps its options (scripts/test.sh's, say), and a
# build with nothing to do is quiet; the first one takes minutes and shows its progress.
if [[ -f build/build.ninja ]]; then
  log=$(mktemp)
  ninja -C build zintaro > "$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; exit 1; }
  rm -f "$log"
else
  echo "play: building the game for the first time (a few minutes)"
  ZINTARO_SETUP_TARGETS=zintaro bash scripts/setup.sh build
fi
exec ./build/zintaro "$@"
