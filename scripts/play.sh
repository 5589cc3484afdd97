#!/usr/bin/env bash
# Sets up, builds and starts the game in a window; options are passed on (see build/zintaro --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build > /dev/null
exec ./build/zintaro "$@"
