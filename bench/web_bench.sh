#!/usr/bin/env bash
# Builds the browser version and measures it in headless Chromium: the gzip size of everything the
# page loads, the time from navigation to the first drawn frame (median of 5) and the frame time of
# a seeded run. Options go to bench/web_bench.mjs (--runs N, --site DIR).
#
# A screenshot of the page, in one line (390x844 at scale 3 unless --size WxH / --scale N; the
# query string picks the scene, the seed and the language):
#   bash bench/web_bench.sh --screenshot shot.png --query '?scene=gameplay&seed=1'
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web-test.sh --prepare > /dev/null
exec node bench/web_bench.mjs "$@"
