#!/usr/bin/env bash
# scripts/setup.sh obeys its cmake options in a folder it configured before: other options configure
# it again, the same ones do not, and an option left out falls back to its default.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
setup() { ZINTARO_SETUP_CONFIGURE_ONLY=1 bash "$source_dir/scripts/setup.sh" "$dir/build" "$@" > "$dir/log" 2>&1; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$dir/build/CMakeCache.txt"; }
fail() { echo "setup options: $*"; cat "$dir/log"; exit 1; }

setup -DZINTARO_BENCH=OFF
[[ $(cached ZINTARO_WERROR) == OFF ]] || fail "warnings are errors without being asked"
setup -DZINTARO_BENCH=OFF -DZINTARO_WERROR=ON
[[ $(cached ZINTARO_WERROR) == ON ]] || fail "-DZINTARO_WERROR=ON was ignored in a configured folder"
setup -DZINTARO_BENCH=OFF -DZINTARO_WERROR=ON
grep -q 'Configuring done' "$dir/log" && fail "the same options configured the folder again"
setup
[[ $(cached ZINTARO_WERROR) == OFF ]] || fail "an option left out kept its old value"
[[ $(cached ZINTARO_BENCH) == ON ]] || fail "an option left out kept its old value"
exit 0
