#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build, one with address and
# undefined-behaviour sanitizers, then the browser version in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bash scripts/setup.sh --packages

# Every C++ file keeps the layout .clang-format gives; a changed line that does not fails here.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "test: every C++ file keeps the project's layout"

bash scripts/setup.sh build -DZINTARO_WERROR=ON
(cd build && ctest -j "$jobs" --output-on-failure)

bash scripts/setup.sh build-sanitize -DZINTARO_WERROR=ON -DZINTARO_SANITIZE=ON -DZINTARO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
# The windowed smoke test drives the system's GL driver, whose leaks are not ours.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -j "$jobs" --output-on-failure -E '^window\.')

# Worlds on several threads at once, under the thread sanitizer: the replays of recorded runs and the
# verification of submitted ones.
ZINTARO_SETUP_TARGETS="test_app zintaro" bash scripts/setup.sh build-tsan -DZINTARO_WERROR=ON -DZINTARO_TSAN=ON -DZINTARO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ./test_app --gtest_filter='WorldsOnThreads*:RunVerification*')

# The same seeded run in both builds gives the same state after every fixed step.
if ! cmp -s build/determinism/state_hashes.txt build-sanitize/determinism/state_hashes.txt; then
  echo "test: the state hashes of the normal and the sanitizer build differ" >&2
  exit 1
fi
echo "test: the normal and the sanitizer build ran the same states"

# A run recorded by the normal build replays with every check hash equal in the sanitizer build.
if ! build-sanitize/zintaro --headless --replay build/replay/autopilot.zrun >/dev/null; then
  echo "test: the sanitizer build does not replay the normal build's recorded run" >&2
  exit 1
fi

# The browser version: its build and its tests in headless Chromium.
bash scripts/web-test.sh

# The game on its worst day, short version: 30 killed sessions, the corruption sweep, 100 runs under
# the sanitizers and writes that fail (scripts/reliability.sh takes longer figures).
bash scripts/reliability.sh --kills 30 --soak 100

# Every fuzz target for 60 s, all at once (scripts/fuzz.sh takes a longer time).
bash scripts/fuzz.sh 60

# The service on several hosts, short version: network namespaces with PostgreSQL, two API servers,
# three worker hosts, haproxy and a load generator; load, then each fault under load with the
# invariants checked after it (scripts/cluster.sh up, load and faults give the longer figures).
# It needs root, and says so and skips without it.
bash scripts/cluster.sh ci
