#!/usr/bin/env bash
# The start benchmark: launches the floor (build/zintaro-floor: a window, a GL context, one clear, one
# swap) and the game under one Xvfb server, and prints medians of process start to the first swapped
# frame of "logo" (zintaro --frames 1) and of the home menu "inicio" (zintaro --frames 2: the launch scene
# asks for the home scene at its start, so the second frame is the home menu's first), the peak memory
# (GNU time's maximum resident set) and the ratios to the floor; with Mesa's shader cache and the
# game's kept programs (both under XDG_CACHE_HOME) cold (an empty folder each launch), warm (a folder
# kept between launches) and switched off (Mesa's off, the game's folder empty each launch). --against
# DIR launches a second build's game in turn with the first (A, B, A, B, ...), so that a busy machine's
# load falls on both alike, and prints its rows beside the first's.
#
#   bash bench/start_bench.sh [--launches N] [--build DIR] [--against DIR] [--screen WxH]
set -euo pipefail

cd "$(dirname "$0")/.."

launches=10
build=build
against=
screen=1280x720
while (($#)); do
  case $1 in
    --launches) launches=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --against) against=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) echo "start bench: unknown option $1 (--launches N, --build DIR, --against DIR, --screen WxH)" >&2; exit 2 ;;
  esac
done
((launches >= 1)) || { echo "start bench: --launches takes a number of at least 1" >&2; exit 2; }
for program in "$build/zintaro" "$build/zintaro-floor" ${against:+"$against/zintaro"}; do
  [[ -x $program ]] || { echo "start bench: no $program (build first: bash scripts/setup.sh ${program%/*})" >&2; exit 1; }
done
# The builds whose game is measured: A, and B when compared.
games=(A)
declare -A game_dir=([A]=$build)
if [[ -n $against ]]; then
  games+=(B)
  game_dir[B]=$against
fi
command -v Xvfb > /dev/null || { echo "start bench: no Xvfb (bash scripts/setup.sh --packages)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "start bench: no /usr/bin/time (bash scripts/setup.sh --packages)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zintaro-start-bench-XXXXXX")
xvfb_pid=
finish() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT

# One server for the whole measurement; it writes the display number it took.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.05
done
[[ -s $work/display ]] || { echo "start bench: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export ZINTARO_START_TIMES=1
# A kept data folder, as for a returning player: the first, unmeasured launch makes its store.
data="$work/data"
mkdir -p "$data"

# The home menu must be the second frame, or --frames 2 measures something else.
for game in "${games[@]}"; do
  if ! "${game_dir[$game]}/zintaro" --headless --frames 2 --data-dir "$data" --trace - 2> /dev/null |
    grep '"ev":"scene"' | tail -n1 | grep -q '"frame":1,.*"name":"inicio"'; then
    echo "start bench: the home menu is no longer the second frame of a launch of ${game_dir[$game]}; change its --frames" >&2
    exit 1
  fi
done

# launch KIND CACHE [GAME]: one launch; prints "FIRST_FRAME_MS EXIT_MS PEAK_KB". CACHE: cold, warm or
# off; GAME: A (the default) or B, whose build's game is launched (the floor is always --build's).
launch() {
  local kind=$1 cache=$2 game=${3:-A} wanted command=()
  local dir=${game_dir[$game]}
  case $kind in
    floor) command=("$build/zintaro-floor"); wanted="frame 1 floor" ;;
    logo) command=("$dir/zintaro" --frames 1 --screen "$screen" --data-dir "$data"); wanted="frame 1 logo" ;;
    inicio) command=("$dir/zintaro" --frames 2 --screen "$screen" --data-dir "$data"); wanted="frame 2 inicio" ;;
  esac
  local environment=()
  case $cache in
    cold)
      rm -rf "$work/cold-cache"
      mkdir "$work/cold-cache"
      environment=(MESA_SHADER_CACHE_DIR="$work/cold-cache" MESA_GLSL_CACHE_DIR="$work/cold-cache" XDG_CACHE_HOME="$work/cold-cache") ;;
    warm)
      local kept="$work/warm-cache-$kind-$game"
      environment=(MESA_SHADER_CACHE_DIR="$kept" MESA_GLSL_CACHE_DIR="$kept" XDG_CACHE_HOME="$kept") ;;
    off)
      rm -rf "$work/no-cache"
      mkdir "$work/no-cache"
      environment=(MESA_SHADER_CACHE_DISABLE=true MESA_GLSL_CACHE_DISABLE=true XDG_CACHE_HOME="$work/no-cache") ;;
  esac
  local start=$EPOCHREALTIME
  if ! env "${environment[@]}" /usr/bin/time -f %M -o "$work/peak" "${command[@]}" > /dev/null 2> "$work/err"; then
    echo "start bench: $kind failed:" >&2
    cat "$work/err" >&2
    exit 1
  fi
  local end=$EPOCHREALTIME
  local at
  # A frame stepped through but not drawn is marked "undrawn", and does not count.
  at=$(sed -n "s/^start: $wanted\( [0-9.]* ms[^(]*\)\{0,1\} (at \([0-9.]*\))\$/\2/p" "$work/err" | head -n1)
  [[ -n $at ]] || { echo "start bench: $kind printed no \"start: $wanted\" mark" >&2; cat "$work/err" >&2; exit 1; }
  awk -v s="$start" -v a="$at" -v e="$end" -v k="$(tail -n1 "$work/peak")" \
    'BEGIN { printf "%.1f %.1f %d\n", (a - s) * 1000, (e - s) * 1000, k }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A first exit_ms peak
for cache in cold warm off; do
  for kind in floor logo inicio; do
    measured=(A)
    [[ $kind != floor ]] && measured=("${games[@]}")
    for game in "${measured[@]}"; do
      launch "$kind" warm "$game" > /dev/null  # unmeasured: files in the page cache, the warm cache primed
      : > "$work/samples-$game"
    done
    for _ in $(seq "$launches"); do
      for game in "${measured[@]}"; do launch "$kind" "$cache" "$game" >> "$work/samples-$game"; done
    done
    for game in "${measured[@]}"; do
      key=$cache.$kind.$game
      [[ $kind == floor ]] && key=$cache.floor
      first[$key]=$(cut -d' ' -f1 "$work/samples-$game" | median)
      exit_ms[$key]=$(cut -d' ' -f2 "$work/samples-$game" | median)
      peak[$key]=$(cut -d' ' -f3 "$work/samples-$game" | median)
    done
  done
done

renderer=$(glxinfo -B 2> /dev/null | sed -n 's/^OpenGL renderer string: //p' || true)
echo "start bench: $launches launches each, medians, ${screen} under Xvfb${renderer:+, $renderer}"
[[ -n $against ]] && echo "start bench: A is $build, B is $against, launched in turn"
printf '%-7s %-9s %14s %8s %12s %10s %8s\n' cache program "first frame" ratio "to exit" "peak MB" ratio
for cache in cold warm off; do
  rows=(floor)
  for kind in logo inicio; do
    for game in "${games[@]}"; do rows+=("$kind.$game"); done
  done
  for row in "${rows[@]}"; do
    key=$cache.$row
    name=${row%.A}
    [[ -z $against ]] || [[ $row == floor ]] || name=${row/./ }
    awk -v c="$cache" -v k="$name" -v f="${first[$key]}" -v ff="${first[$cache.floor]}" \
      -v x="${exit_ms[$key]}" -v p="${peak[$key]}" -v pf="${peak[$cache.floor]}" \
      'BEGIN { printf "%-7s %-9s %11.1f ms %7.2fx %9.1f ms %10.1f %7.2fx\n", c, k, f, f / ff, x, p / 1024, p / pf }'
  done
done
