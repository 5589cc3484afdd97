#!/usr/bin/env bash
# The game on its worst day: sessions killed at random moments, damaged stored and asset files, long
# soaks under the sanitizers and writes that fail. Prints one line of figures per test and exits 1
# when any of them lost data, crashed, hung or failed to start.
#
# Usage: bash scripts/reliability.sh [--kills N] [--soak N] [--jobs N] [--full-sweep]
#                                    [--only kill|sweep|soak|io]
#   defaults: 30 kills, the whole corruption sweep, 100 soak runs, as many jobs as cores.
#   ZINTARO_IO_FAULT=limit makes the I/O test use the file size limit even where tmpfs can be mounted.
# Needs build/zintaro (the kill test, the sweep and the I/O faults) and build-sanitize/zintaro (the
# soak), and builds what is missing or out of date first.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=30
soak_runs=100
jobs=$(nproc)
only=""
full_sweep=0
while (($#)); do
  case $1 in
    --kills) kills=$2; shift 2 ;;
    --soak) soak_runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --full-sweep) full_sweep=1; shift ;;
    *) echo "reliability: unknown argument $1" >&2; exit 2 ;;
  esac
done

# Builds the game in a folder: a configured folder keeps its options; a new one is configured as
# scripts/test.sh configures it. Quiet unless the build fails.
build_game() {  # folder cmake-options...
  local dir=$1 log
  shift
  log=$(mktemp)
  if [[ -f $dir/build.ninja ]]; then
    ninja -C "$dir" zintaro >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; exit 1; }
  else
    echo "reliability: building $dir/zintaro (a few minutes the first time)"
    ZINTARO_SETUP_TARGETS=zintaro bash scripts/setup.sh "$dir" "$@" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; exit 1; }
  fi
  rm -f "$log"
}
bash scripts/setup.sh --packages
[[ -z $only || $only != soak ]] && build_game build -DZINTARO_WERROR=ON
[[ -z $only || $only == soak ]] && build_game build-sanitize -DZINTARO_WERROR=ON -DZINTARO_SANITIZE=ON \
  -DZINTARO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

# Data directories live in memory when they can: SIGKILL keeps what the kernel was given either way,
# and the sweep runs thousands of launches.
scratch_parent=${TMPDIR:-/tmp}
if [[ -d /dev/shm && -w /dev/shm ]]; then scratch_parent=/dev/shm; fi
work=$(mktemp -d "$scratch_parent/zintaro-reliability.XXXXXX")
# ZINTARO_KEEP=1 keeps the scratch folder for a look afterwards.
if [[ -z ${ZINTARO_KEEP:-} ]]; then trap 'rm -rf "$work"' EXIT; else echo "reliability: keeping $work"; fi
failed=0
# Copies of the programs, so that a rebuild while a long run goes on changes nothing under it; they
# take the assets of this checkout.
export ZINTARO_ASSETS=$PWD/assets
game=$work/zintaro
sanitized=$work/zintaro-sanitize
[[ -z $only || $only != soak ]] && cp build/zintaro "$game"
[[ -z $only || $only == soak ]] && cp build-sanitize/zintaro "$sanitized"

# Reads an integer setting from a trace: the value of the last "setting" or dump record naming it.
setting_from_dump() {  # trace key
  local line
  line=$(grep '"ev":"dump"' "$1" 2>/dev/null | tail -n 1) || true
  if [[ $line =~ \"settings\":\{[^}]*\"$2\":(-?[0-9]+) ]]; then echo "${BASH_REMATCH[1]}"; else echo 0; fi
}

# One run in the run scene: start it, add metres through the run controller's own counter, and let a
# defender end it; the game-over screen has stored the record and added the run to the total.
run_block() {  # metres frames
  printf 'wait-scene gameplay\nwait 5\ntap 100 300\nwait 5\ncall ControladorJuegoo ControladorJuego addMarcador %d\nwait %d\n' "$1" "$2"
}

# A script of N runs, each leaving the game-over screen by another road: play again, continue with
# the video, the tutorial and back, the selector and back, home and back.
session_script() {  # runs seed
  local runs=$1 seed=$2 k metres
  RANDOM=$seed
  printf 'set tutorial 3\nwait-scene inicio\ncall "Main Camera" Inicio Retry\n'
  for ((k = 0; k < runs; ++k)); do
    metres=$((RANDOM % 150 + 1))
    case $((k % 5)) in
      0) run_block "$metres" 800
         printf 'call ControladorJuegoo ControladorJuego juega\n' ;;
      1) run_block "$metres" 420
         # The video may not be ready: then the offer runs out into the game-over screen instead.
         printf 'call ControladorJuegoo ControladorJuego continuar\nwait 200\ntap 1100 300\nwait 800\n'
         printf 'call ControladorJuegoo ControladorJuego juega\n' ;;
      2) run_block "$metres" 800
         printf 'call ControladorJuegoo ControladorJuego tutorial\nwait-scene Tutorial\nwait 300\nkey escape\n'
         printf 'wait-scene inicio\nwait 10\ncall "Main Camera" Inicio Retry\n' ;;
      3) run_block "$metres" 800
         printf 'call ControladorJuegoo ControladorJuego selector\nwait-scene inicio\nwait 30\n'
         printf 'call "Main Camera" Inicio selector\nwait-scene selectorPersonajes\nwait 30\ncall Volver CargarEscena Cargar\nwait 30\n'
         printf 'load inicio\nwait-scene inicio\nwait 10\ncall "Main Camera" Inicio Retry\n' ;;
      4) run_block "$metres" 800
         printf 'call ControladorJuegoo ControladorJuego salir\nwait-scene inicio\nwait 60\ncall "Main Camera" Inicio Retry\n' ;;
    esac
  done
  printf 'wait-scene gameplay\ndump\n'
}

# Files that a clean start and quit must never leave behind.
leftovers() {  # data-dir
  find "$1" -mindepth 1 \( -name '*.tmp' -o -name '*.part' -o -name '*.partial' -o -name '*.new' \
    -o -name '*-journal' -o -name '*.corrupt-*' -o -name '*.bad*' \) | wc -l
}

leftover_names() {  # data-dir
  find "$1" -mindepth 1 \( -name '*.tmp' -o -name '*.part' -o -name '*.partial' -o -name '*.new' \
    -o -name '*-journal' -o -name '*.corrupt-*' -o -name '*.bad*' \) -printf '%f\n'
}

# ---- Kill test: sessions killed at random moments, then restarted on the same data.
kill_chain() {  # chain kills result-file
  local chain=$1 n=$2 out=$3 dir=$work/kill-$1 i delay pid status
  local unreadable=0 drops=0 left=0 failures=0 record=0 total=0 r t landed=0
  mkdir -p "$dir"
  printf 'dump\n' >"$dir/verify.txt"
  for ((i = 0; i < n; ++i)); do
    session_script 12 $((chain * 100000 + i)) >"$dir/session.txt"
    "$game" --headless --seed $((chain * 100000 + i)) --data-dir "$dir/data" --script "$dir/session.txt" \
      >/dev/null 2>&1 &
    pid=$!
    # A quarter of the kills land in the first milliseconds of the start; the rest anywhere in the session.
    if ((RANDOM % 4 == 0)); then delay=$((RANDOM % 20)); else delay=$(((RANDOM * 32768 + RANDOM) % session_ms)); fi
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then landed=$((landed + 1)); fi
    wait "$pid" 2>/dev/null || true
    status=0
    "$game" --headless --data-dir "$dir/data" --script "$dir/verify.txt" --trace "$dir/t.jsonl" >/dev/null \
      2>"$dir/err.txt" || status=$?
    ((status == 0)) || failures=$((failures + 1))
    if grep -q 'settings: cannot use' "$dir/err.txt"; then unreadable=$((unreadable + 1)); fi
    r=$(setting_from_dump "$dir/t.jsonl" record)
    t=$(setting_from_dump "$dir/t.jsonl" metrosTotales)
    if ((r < record || t < total)); then drops=$((drops + 1)); fi
    record=$r
    total=$t
    left=$((left + $(leftovers "$dir/data")))
    leftover_names "$dir/data" >>"$work/leftover-names.txt"
  done
  echo "$unreadable $drops $left $failures $record $total $landed" >"$out"
}

kill_test() {
  local chains=$jobs per started=$SECONDS c u d l f r t k sum_u=0 sum_d=0 sum_l=0 sum_f=0 best=0 totals=0 landed=0
  # The kills are spread over the time a whole session takes here, with every chain at work.
  local t0
  t0=$(date +%s%N)
  session_script 12 1 >"$work/timing.txt"
  "$game" --headless --seed 1 --data-dir "$work/timing" --script "$work/timing.txt" >/dev/null 2>&1 || true
  session_ms=$((($(date +%s%N) - t0) / 1000000 + 1))
  ((chains > kills)) && chains=$kills
  ((chains < 1)) && chains=1
  for ((c = 0; c < chains; ++c)); do
    per=$((kills / chains + (c < kills % chains ? 1 : 0)))
    kill_chain "$c" "$per" "$work/kill-$c.result" &
  done
  wait
  for ((c = 0; c < chains; ++c)); do
    read -r u d l f r t k <"$work/kill-$c.result"
    landed=$((landed + k))
    sum_u=$((sum_u + u)); sum_d=$((sum_d + d)); sum_l=$((sum_l + l)); sum_f=$((sum_f + f))
    ((r > best)) && best=$r
    totals=$((totals + t))
  done
  echo "reliability: kill: $kills sessions, $landed killed while running (session ${session_ms} ms)," \
    "unreadable stores $sum_u, record or total drops $sum_d," \
    "leftover files $sum_l, start failures $sum_f (best record $best, totals summed $totals) in $((SECONDS - started)) s"
  if ((sum_u + sum_d + sum_l + sum_f > 0)); then
    failed=1
    sed -E 's/[0-9]{8}T[0-9]{6}Z.*/<time>/' "$work/leftover-names.txt" 2>/dev/null | sort | uniq -c | sed 's/^/  left: /'
  fi
}

# ---- Corruption sweep: one damaged file per case, then a start that must go on and keep the values.
good_data=$work/good
make_good_data() {
  session_script 3 7 >"$work/good.txt"
  "$game" --headless --seed 7 --data-dir "$good_data" --script "$work/good.txt" >/dev/null 2>&1
  # A store at rest: the next start has backed up what the runs stored (a backup is one start behind).
  printf 'wait 1\n' >"$work/rest.txt"
  "$game" --headless --data-dir "$good_data" --script "$work/rest.txt" >/dev/null 2>&1
  # A journal as a crash leaves it: the store's first page under the journal's name.
  head -c 4096 "$good_data/settings.db" >"$work/journal-sample"
  # A friend's run imported: the longest of the runs, as the ghost and Watch read it.
  cp "$(best_run_file)" "$good_data/runs/imported.zrun"
  # The kept programs of a window, for the cache's cases.
  XDG_CACHE_HOME=$work/good-cache timeout 60 "$game" --frames 30 --data-dir "$work/cache-data" >/dev/null 2>&1 || true
}

# The stored run with the most metres in its name: the one the ghost races and Watch plays.
best_run_file() {
  find "$good_data/runs" -name 'run-*m.zrun' | sed -E 's/.*-([0-9]+)m\.zrun$/\1 &/' | sort -n | tail -n 1 | cut -d' ' -f2-
}

# A display for the cache's windowed starts: one Xvfb for the whole sweep.
start_display() {
  [[ -n ${DISPLAY:-} ]] && return 0
  command -v Xvfb >/dev/null || return 1
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  local i
  for ((i = 0; i < 100; ++i)); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || return 1
  export DISPLAY=:$(cat "$work/display")
}

# Writes the damaged variants of one file as case files: name|kind|source
# Truncations: with --full-sweep at every size up to 4 KB; otherwise at every size up to 64 bytes
# (headers, first elements), then every 127th, so that the sweep stays short on two cores.
sweep_cases() {  # list-file target original every-size
  local list=$1 target=$2 original=$3 dense=$4 size i cut
  size=$(stat -c %s "$original" 2>/dev/null || echo 0)
  local limit=$((size < 4096 ? size : 4096))
  for ((cut = 0; cut <= limit; cut += (dense || cut < 64 ? 1 : 127))); do echo "$target|truncate|$cut" >>"$list"; done
  for i in 1 2 3; do echo "$target|random|$((i * 1531))" >>"$list"; done
  echo "$target|zero|$size" >>"$list"
  for ((i = 0; i < 16; ++i)); do echo "$target|flip|$i" >>"$list"; done
  echo "$target|folder|0" >>"$list"
  echo "$target|fifo|0" >>"$list"
  echo "$target|devzero|0" >>"$list"
}

sweep_one() {  # case-line
  local target kind arg original size d rc dir
  IFS='|' read -r target kind arg <<<"$1"
  dir=$(mktemp -d "$work/case.XXXXXX")
  cp -r "$good_data" "$dir/data"
  local file assets_dir=$PWD/assets
  case $target in
    data/*) file=$dir/data/${target#data/} ;;
    replay) file=$dir/replay.zrun; cp "$good_data/runs/imported.zrun" "$file" ;;
    cache/*)
      cp -r "$work/good-cache" "$dir/cache"
      file=$dir/cache/zintaro/programs/${target#cache/} ;;
    assets/*)
      assets_dir=$dir/assets
      cp -r assets "$assets_dir"
      file=$dir/assets/${target#assets/} ;;
  esac
  original=$file
  [[ $target == data/settings.db-journal ]] && original=$work/journal-sample
  [[ $target == replay ]] && original=$good_data/runs/imported.zrun
  size=$(stat -c %s "$original" 2>/dev/null || echo 0)
  case $kind in
    truncate) head -c "$arg" "$original" >"$file.case"; mv "$file.case" "$file" ;;
    random) head -c "$arg" /dev/urandom >"$file" ;;
    zero) head -c "$arg" /dev/zero >"$file" ;;
    flip)
      cp "$original" "$file.case"
      if ((size > 0)); then
        local at=$(((RANDOM * 32768 + RANDOM) % size)) byte
        byte=$(od -An -tu1 -j "$at" -N1 "$file.case" | tr -d ' ')
        printf "$(printf '\\%03o' $((byte ^ (1 << (RANDOM % 8)))))" |
          dd of="$file.case" bs=1 seek="$at" conv=notrunc status=none
      fi
      mv "$file.case" "$file" ;;
    folder) rm -f "$file"; mkdir -p "$file" ;;
    fifo) rm -f "$file"; mkfifo "$file" ;;
    devzero) rm -f "$file"; ln -s /dev/zero "$file" ;;
    sql) rm -f "$file"; sqlite3 "$file" "$arg" ;;
    text) printf '%s' "$arg" >"$file" ;;
  esac
  printf 'wait-scene inicio\nwait 5\ncall "Main Camera" Inicio selector\nwait-scene selectorPersonajes\nwait 5\ndump\n' >"$dir/s.txt"
  # A run file is read by the ghost as a run starts and by Watch on the game-over screen.
  [[ $target == data/runs/* ]] && printf '%s\n' 'wait-scene inicio' 'wait 5' 'call "Main Camera" Inicio Retry' \
    'wait-scene gameplay' 'wait 5' 'tap 100 300' 'wait 800' 'call _Game_over_Parent RunSharing watchRun' 'wait 200' \
    'dump' >"$dir/s.txt"
  rc=0
  if [[ $target == replay ]]; then
    # A file given to --replay: replayed, drifting (1) or refused (2) with one line, in bounded memory.
    (ulimit -v 4194304; exec timeout 60 "$game" --headless --replay "$file" --data-dir "$dir/data") >/dev/null \
      2>"$dir/err.txt" || rc=$?
    if ((rc == 1 || rc == 2)) && (($(grep -c '^zintaro: ' "$dir/err.txt") == 1)); then rc=0; fi
  elif [[ $target == cache/* ]]; then
    XDG_CACHE_HOME=$dir/cache timeout 60 "$game" --frames 30 --data-dir "$dir/data" >/dev/null 2>"$dir/err.txt" || rc=$?
  else
    ZINTARO_ASSETS=$assets_dir timeout 60 "$game" --headless --seed 1 --data-dir "$dir/data" --script "$dir/s.txt" \
      --trace "$dir/t.jsonl" >/dev/null 2>"$dir/err.txt" || rc=$?
  fi
  # Damage to one file never costs a value kept in another: the record and total survive, from the
  # store or from its backup. A flipped bit inside a stored number is not detectable and is not counted.
  local lost=0 r t
  r=$(setting_from_dump "$dir/t.jsonl" record)
  t=$(setting_from_dump "$dir/t.jsonl" metrosTotales)
  if [[ $kind != flip && $target == data/settings.db* ]] && ((r != good_record || t != good_total)); then lost=1; fi
  # An assets folder whose services.json is not a file is not taken for one: the start stops at once
  # with one clear line, which is the right answer for a broken install.
  if ((rc == 4)) && grep -q '^zintaro: no game assets' "$dir/err.txt"; then rc=refused; fi
  echo "$rc $lost $target $kind $arg"
  rm -rf "$dir"
}

sweep() {
  local started=$SECONDS list=$work/sweep.txt f display=0
  start_display && display=1
  make_good_data
  good_record=$(sqlite3 "$good_data/settings.db" "SELECT value FROM settings WHERE key = 'record'")
  good_total=$(sqlite3 "$good_data/settings.db" "SELECT value FROM settings WHERE key = 'metrosTotales'")
  export good_record good_total
  : >"$list"
  sweep_cases "$list" data/settings.db "$good_data/settings.db" "$full_sweep"
  # The journal does not exist in a resting store: its sample stands for it.
  sweep_cases "$list" data/settings.db-journal "$work/journal-sample" "$full_sweep"
  for f in settings.db.bak games_service.json kit_calls.jsonl; do
    sweep_cases "$list" "data/$f" "$good_data/$f" "$full_sweep"
  done
  # The runs folder (the longest run, which the ghost and Watch read), a friend's imported run, a file
  # given to --replay, and a kept program of the window's cache.
  local best
  best=$(best_run_file)
  sweep_cases "$list" "data/runs/${best##*/}" "$best" "$full_sweep"
  sweep_cases "$list" data/runs/imported.zrun "$good_data/runs/imported.zrun" "$full_sweep"
  sweep_cases "$list" replay "$good_data/runs/imported.zrun" "$full_sweep"
  if ((display)) && [[ -d $work/good-cache/zintaro/programs ]]; then
    f=$(find "$work/good-cache/zintaro/programs" -name '*.program' | sort | head -n 1)
    sweep_cases "$list" "cache/${f##*/}" "$f" "$full_sweep"
  else
    echo "reliability: sweep: no display for the program cache's cases" >&2
  fi
  while IFS= read -r f; do
    sweep_cases "$list" "${f}" "$f" "$full_sweep"
  done < <(find assets -type f | sort)
  # Foreign schemas and values of the wrong type.
  {
    echo "data/settings.db|sql|CREATE TABLE scores (name TEXT, points INTEGER)"
    echo "data/settings.db|sql|CREATE TABLE settings (name TEXT, number INTEGER)"
    echo "data/settings.db|sql|CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, value); CREATE VIEW settings AS SELECT key, value FROM t"
    echo "data/settings.db|sql|CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value CHECK (value IS NULL))"
    echo "data/settings.db|sql|CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value CHECK (typeof(value) = 'integer'))"
    echo "data/settings.db|sql|CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value); CREATE TRIGGER no BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END"
    echo "data/settings.db|sql|PRAGMA user_version = 9"
    echo "data/settings.db.bak|sql|CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO settings VALUES ('record', 'many'), ('metrosTotales', x'00ff'), ('HomeState', 3.5), ('LastScene', 7)"
    echo 'data/games_service.json|text|{"achievements":[1,2],"leaderboards":{"Ranking":[{"player":7,"score":"x"}]}}'
    echo 'data/games_service.json|text|{"achievements":{"slot1":"full"},"leaderboards":{"Ranking":null}}'
    echo 'data/games_service.json|text|[null]'
    echo 'assets/config/services.json|text|{"share":{"site":7},"games":{"achievements":{"a":1}},"ads":[]}'
    echo 'assets/config/services.json|text|{"share":"x","attribution":{"dev_key":null}}'
    echo 'assets/XMLTranslations/English.xml|text|<root><a>one</a><a>two</a><b><c>deep</c></b>'
    echo 'assets/XMLDatosPersonajes/Character_2.xml|text|<data><id>x</id><name><b>bold</b></name></data>'
  } >>"$list"
  sed -i '/^$/d' "$list"
  export -f sweep_one setting_from_dump
  export work good_data game
  local results=$work/sweep-results.txt cases crashes hangs failures losses refused
  xargs -P "$jobs" -d '\n' -n 1 bash -c 'sweep_one "$0"' <"$list" >"$results"
  cases=$(wc -l <"$results")
  refused=$(awk '$1 == "refused"' "$results" | wc -l)
  crashes=$(awk '$1 != "refused" && $1 >= 128 && $1 != 124' "$results" | wc -l)
  hangs=$(awk '$1 == 124' "$results" | wc -l)
  failures=$(awk '$1 != "refused" && $1 != 0 && $1 < 128 && $1 != 124' "$results" | wc -l)
  losses=$(awk '$2 != 0' "$results" | wc -l)
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  echo "reliability: sweep: $cases damaged files, crashes $crashes, hangs $hangs, start failures $failures," \
    "record or total lost $losses, refused as no assets with one line $refused in $((SECONDS - started)) s"
  if ((crashes + hangs + failures + losses > 0)); then
    failed=1
    awk '($1 != 0 && $1 != "refused") || $2 != 0' "$results" | head -n 20 | sed 's/^/  /'
  fi
}

# ---- Soak: consecutive runs under the sanitizers across every road out of the game-over screen.
soak_part() {  # part runs result-file seed
  local part=$1 runs=$2 out=$3 seed=$4 dir=$work/soak-$1 rc=0
  mkdir -p "$dir"
  session_script "$runs" "$seed" >"$dir/s.txt"
  ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 \
    /usr/bin/time -f '%M' -o "$dir/rss.txt" "$sanitized" --headless --seed "$seed" \
    --data-dir "$dir/data" --script "$dir/s.txt" --trace "$dir/t.jsonl" >/dev/null 2>"$dir/err.txt" || rc=$?
  local reports expected stored
  reports=$(grep -c -E 'runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer' "$dir/err.txt" || true)
  # The stored total is the sum of the runs that reached the game-over screen: each write of the
  # total adds the distance of the run that has just ended (the last "anterior" of that frame or
  # before) to the total before it, never more and never twice.
  expected=$(grep -E '"key":"(anterior|metrosTotales)"' "$dir/t.jsonl" |
    sed -E 's/^\{"frame":([0-9]+),.*"key":"([A-Za-z]+)","int":(-?[0-9]+).*/\1 \2 \3/' |
    awk '{ frame[NR] = $1; key[NR] = $2; value[NR] = $3 }
         END {
           total = 0
           for (i = 1; i <= NR; ++i) {
             if (key[i] != "metrosTotales") continue
             run = 0
             for (j = 1; j <= NR && frame[j] <= frame[i]; ++j) if (key[j] == "anterior") run = value[j]
             if (value[i] != total && value[i] != total + run) { print -1; exit }
             total = value[i]
           }
           print total
         }')
  stored=$(setting_from_dump "$dir/t.jsonl" metrosTotales)
  local overs
  overs=$(grep -c '"key":"metrosTotales"' "$dir/t.jsonl" || true)
  echo "$rc $reports $expected $stored $(tail -n 1 "$dir/rss.txt" 2>/dev/null || echo 0) $overs" >"$out"
  if ((rc != 0 || reports != 0)); then tail -n 30 "$dir/err.txt" >&2; fi
}

soak() {
  local started=$SECONDS parts=$jobs p per rc reports expected stored rss
  local sum_bad=0 sum_reports=0 mismatches=0 max_rss=0 small_rss overs game_overs=0
  ((parts > soak_runs)) && parts=$soak_runs
  ((parts < 1)) && parts=1
  # A short session first: its peak memory is the base the long ones are compared with.
  soak_part base 5 "$work/soak-base.result" 99
  read -r rc reports expected stored small_rss overs <"$work/soak-base.result"
  for ((p = 0; p < parts; ++p)); do
    per=$((soak_runs / parts + (p < soak_runs % parts ? 1 : 0)))
    soak_part "$p" "$per" "$work/soak-$p.result" $((p + 11)) &
  done
  wait
  for ((p = 0; p < parts; ++p)); do
    read -r rc reports expected stored rss overs <"$work/soak-$p.result"
    game_overs=$((game_overs + overs))
    ((rc == 0)) || sum_bad=$((sum_bad + 1))
    sum_reports=$((sum_reports + reports))
    ((expected == stored)) || mismatches=$((mismatches + 1))
    ((rss > max_rss)) && max_rss=$rss
  done
  echo "reliability: soak: $soak_runs runs in $parts sanitizer sessions ($game_overs game-over screens)," \
    "failed sessions $sum_bad," \
    "sanitizer reports $sum_reports, total not the sum of the runs $mismatches," \
    "peak memory $((max_rss / 1024)) MB against $((small_rss / 1024)) MB for 5 runs in $((SECONDS - started)) s"
  ((sum_bad + sum_reports + mismatches == 0)) || failed=1
}

# ---- I/O faults: writes that fail (a full disk), runs played through them, then space again.
io_faults() {
  local started=$SECONDS dir=$work/io how="" rc=0
  mkdir -p "$dir/data"
  session_script 2 3 >"$dir/s.txt"
  "$game" --headless --seed 3 --data-dir "$dir/data" --script "$dir/s.txt" >/dev/null 2>&1
  local record_before total_before
  record_before=$(sqlite3 "$dir/data/settings.db" "SELECT value FROM settings WHERE key = 'record'")
  total_before=$(sqlite3 "$dir/data/settings.db" "SELECT value FROM settings WHERE key = 'metrosTotales'")
  # A full disk: a small memory file system, filled up. Where nothing can be mounted, every write
  # past the first 512 bytes of a file fails instead (the file size limit, with its signal ignored).
  mkdir -p "$dir/full"
  if [[ ${ZINTARO_IO_FAULT:-} != limit ]] && mount -t tmpfs -o size=1m tmpfs "$dir/full" 2>/dev/null; then
    how="full tmpfs"
    cp -r "$dir/data/." "$dir/full/"
    head -c 2m /dev/zero >"$dir/full/filler" 2>/dev/null || true
  else
    how="file size limit"
    cp -r "$dir/data/." "$dir/full/"
  fi
  session_script 3 4 >"$dir/s2.txt"
  if [[ $how == "full tmpfs" ]]; then
    "$game" --headless --seed 4 --data-dir "$dir/full" --script "$dir/s2.txt" --trace "$dir/t.jsonl" >/dev/null \
      2>"$dir/err.txt" || rc=$?
  else
    (trap '' XFSZ; ulimit -f 1; exec "$game" --headless --seed 4 --data-dir "$dir/full" --script "$dir/s2.txt" \
      --trace "$dir/t.jsonl") >/dev/null 2>"$dir/err.txt" || rc=$?
  fi
  local lines lost=0 r t
  lines=$(grep -c -E '^error: settings: .*(failed|cannot)' "$dir/err.txt" || true)
  # Space comes back: the next launch finds everything stored before, and its own writes last.
  [[ $how == "full tmpfs" ]] && rm -f "$dir/full/filler"
  session_script 1 5 >"$dir/s3.txt"
  printf 'dump\n' >"$dir/verify.txt"
  "$game" --headless --seed 5 --data-dir "$dir/full" --script "$dir/s3.txt" --trace "$dir/t3.jsonl" >/dev/null 2>&1 || rc=$?
  "$game" --headless --data-dir "$dir/full" --script "$dir/verify.txt" --trace "$dir/t4.jsonl" >/dev/null 2>&1 || rc=$?
  r=$(setting_from_dump "$dir/t4.jsonl" record)
  t=$(setting_from_dump "$dir/t4.jsonl" metrosTotales)
  ((r >= record_before && t >= total_before)) || lost=1
  local persisted=0 after
  after=$(setting_from_dump "$dir/t3.jsonl" metrosTotales)
  ((t == after && t > total_before)) && persisted=1
  [[ $how == "full tmpfs" ]] && umount "$dir/full"
  echo "reliability: io: writes failing ($how): runs finished with status $rc, error lines $lines," \
    "values lost $lost, writes persisting once space returns $persisted in $((SECONDS - started)) s"
  ((rc == 0 && lost == 0 && persisted == 1 && lines >= 1 && lines <= 3)) || failed=1
}

[[ -z $only || $only == kill ]] && kill_test
[[ -z $only || $only == sweep ]] && sweep
[[ -z $only || $only == soak ]] && soak
[[ -z $only || $only == io ]] && io_faults
exit "$failed"
