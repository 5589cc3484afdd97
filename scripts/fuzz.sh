#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz into build-fuzz (clang, address and undefined-behaviour
# sanitizers) and runs every target for SECONDS (default 60) at once, seeded from the shipped assets.
# Prints one line per target: executions and findings. Exits 1 when any target found something.
# Usage: bash scripts/fuzz.sh [SECONDS]   (ZINTARO_FUZZ_RUNS=DIR keeps corpora and findings elsewhere)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(script character translation settings services games_service run api_request run_upload)

bash scripts/setup.sh --packages
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [[ ! -f build-fuzz/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZINTARO_FUZZ=ON -DZINTARO_TESTS=OFF -DZINTARO_BENCH=OFF >/dev/null
fi
ninja -C build-fuzz -j "$(nproc)" "${targets[@]/#/fuzz_}" >/dev/null

# Seed corpora: the shipped files of each kind, our own scripts, and a store and games-service file
# written by a short headless session when the normal build is there.
seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{script,character,translation,settings,services,games_service,run,api_request,run_upload}
# tests/fuzz/seeds holds our own inputs, and every finding once mended, so each run checks it again.
for t in "${targets[@]}"; do
  if [[ -d tests/fuzz/seeds/$t ]]; then cp tests/fuzz/seeds/"$t"/* "$seeds/$t/"; fi
done
cp assets/XMLDatosPersonajes/*.xml "$seeds/character/"
cp assets/XMLTranslations/*.xml "$seeds/translation/"
cp assets/config/services.json "$seeds/services/"
echo '{"achievements":{"slot1":100.0,"Achievement01":100.0},"leaderboards":{"Ranking":[{"player":"Local player","score":42}]}}' \
  >"$seeds/games_service/hand.json"
if [[ -x build/zintaro ]]; then
  session=$(mktemp -d)
  printf 'set record 12\nset-text LastScene inicio\nwait 30\n' >"$session/s.txt"
  build/zintaro --headless --seed 1 --data-dir "$session/data" --script "$session/s.txt" 2>/dev/null || true
  cp "$session/data/settings.db" "$seeds/settings/" 2>/dev/null || true
  cp "$session/data/games_service.json" "$seeds/games_service/" 2>/dev/null || true
  # Two recorded runs, packed as the runs folder keeps them.
  printf '%s\n' 'set tutorial 3' 'wait-scene inicio' 'call "Main Camera" Inicio Retry' 'wait-scene gameplay' 'wait 5' \
    'tap 100 300' 'wait 40' 'tap 1100 300' 'wait 3' 'tap 1100 300' 'wait 800' 'call ControladorJuegoo ControladorJuego juega' \
    'wait-scene gameplay' 'wait 5' 'tap 100 300' 'wait 900' >"$session/r.txt"
  build/zintaro --headless --seed 2 --data-dir "$session/runs" --script "$session/r.txt" >/dev/null 2>&1 || true
  cp "$session"/runs/runs/*.zrun "$seeds/run/" 2>/dev/null || true
  # The same runs, as the game uploads them to the server.
  cp "$session"/runs/runs/*.zrun "$seeds/run_upload/" 2>/dev/null || true
  rm -rf "$session"
fi

# The targets write each input to a file: memory-backed when there is such a folder.
scratch_parent=/tmp
if [[ -d /dev/shm && -w /dev/shm ]]; then
  scratch_parent=/dev/shm
fi
TMPDIR=$(mktemp -d "$scratch_parent/zintaro-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
pids=()
for t in "${targets[@]}"; do
  work=${ZINTARO_FUZZ_RUNS:-build-fuzz/run}/$t
  rm -rf "$work/findings"
  mkdir -p "$work/corpus" "$work/findings"
  # Deep nesting and long lines need room: inputs up to 1 MB.
  build-fuzz/fuzz_$t "$work/corpus" "$seeds/$t" -max_total_time="$seconds" -max_len=1048576 -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/findings/" >"$work/log.txt" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

status=0
for t in "${targets[@]}"; do
  work=${ZINTARO_FUZZ_RUNS:-build-fuzz/run}/$t
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' || echo 0)
  findings=$(find "$work/findings" -type f | wc -l)
  corpus=$(find "$work/corpus" -type f | wc -l)
  echo "fuzz: $t: ${runs:-0} executions in ${seconds} s, corpus $corpus, findings $findings"
  if ((findings > 0)) || [[ -z $runs ]]; then
    status=1
    find "$work/findings" -type f -printf '  %p\n'
    tail -n 40 "$work/log.txt"
  fi
done
exit "$status"
