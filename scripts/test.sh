#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build, one with address and
# undefined-behaviour sanitizers, then the browser version in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bash scripts/setup.sh build -DZINTARO_WERROR=ON
(cd build && ctest -j "$jobs" --output-on-failure)

bash scripts/setup.sh build-sanitize -DZINTARO_WERROR=ON -DZINTARO_SANITIZE=ON -DZINTARO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
# The windowed smoke test drives the system's GL driver, whose leaks are not ours.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -j "$jobs" --output-on-failure -E '^window\.')

# The browser version: its build and its tests in headless Chromium.
bash scripts/web-test.sh
