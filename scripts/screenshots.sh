#!/usr/bin/env bash
# The gallery: renders every screen of the game, each by a script of scripts/gallery/ and seed 1, at
# five window sizes (three desktop ones and two phones upright) under Xvfb into build/screenshots/SIZE/NAME.png.
#
#   bash scripts/screenshots.sh [NAME...]      # only the shots whose names start with a NAME
#   ZINTARO_GALLERY_SIZES="768x1024" bash scripts/screenshots.sh   # other window sizes
#   ZINTARO_GALLERY_ARGS="--lang Spanish" ZINTARO_SHOTS_DIR=build/shots-es bash scripts/screenshots.sh
#
# Each shot is played twice: headless first, to count the frames its script runs, then in a window that
# draws only its last frames (ZINTARO_SHOT_FROM_FRAME; 20, or N for a script with "# drawn: N") and saves
# the last one. Both runs take the same frames, so a shot is the same picture every time on the same machine.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${ZINTARO_BUILD_DIR:-build}
# Another folder of shots or of pictures (scripts/screens_move.sh takes each shot again later).
gallery=${ZINTARO_GALLERY:-scripts/gallery}
out=${ZINTARO_SHOTS_DIR:-$build/screenshots}
# ZINTARO_GALLERY_SIZES="768x1024 1920x1080" takes other sizes; ZINTARO_GALLERY_ARGS="--lang German" adds
# options to every shot's game.
extra_args=${ZINTARO_GALLERY_ARGS:-}
read -r -a sizes <<< "${ZINTARO_GALLERY_SIZES:-1280x720 800x600 720x1280 390x844 1080x2400}"
# Frames drawn before the shot: effects that build up over frames (trails, particles) are under way.
drawn_frames=${ZINTARO_GALLERY_DRAWN_FRAMES:-20}

# Inside one Xvfb server: every shot at one size.
if [[ ${1:-} == --inside ]]; then
  size=$2
  shift 2
  width=${size%x*}
  height=${size#*x}
  left=$((width / 4))
  right=$((width * 3 / 4))
  middle=$((height / 2))
  # The name an online shot gives its player, one a size (a server given in ZINTARO_GALLERY_SERVER may
  # serve every size, and a name is one player's).
  case $size in
    1280x720) player=Corredora ;; 800x600) player=Matías ;; 720x1280) player=Lucía ;;
    390x844) player=Jonas ;; 1080x2400) player=Yuki ;; *) player=Player${width} ;;
  esac
  work=$(mktemp -d)
  trap 'bash scripts/gallery_server.sh stop "$work/server"; rm -rf "$work"' EXIT
  mkdir -p "$out/$size"
  # Each size serves its online shots itself (on loopback, a few players on its boards, stopped at the
  # end): with one server for all, the sizes' players met on its boards, in the order their runs came.
  if [[ -z ${ZINTARO_GALLERY_SERVER:-} ]] && grep -qs -- '@SERVER' "$gallery"/[0-9]*.txt; then
    ZINTARO_GALLERY_SERVER=$(bash scripts/gallery_server.sh start "$work/server")
    export ZINTARO_GALLERY_SERVER
  fi

  # The shot's script as the game reads it: "@taps N" replaced by the run's taps of its first N frames,
  # LEFT and RIGHT by the middle of that half of this screen.
  expand() {
    local until
    while IFS= read -r line; do
      if [[ $line == @taps\ * ]]; then
        until=${line#@taps }
        awk -v until="$until" '
          /^#/ { next }
          $1 == "wait" { if (frame + $2 > until) exit; frame += $2; print; next }
          { print }' "$gallery/run-taps.txt"
      else
        printf '%s\n' "$line"
      fi
    done < "$1" | sed -e "s/^tap LEFT$/tap $left $middle/" -e "s/^tap RIGHT$/tap $right $middle/" \
      -e "s/@PLAYER/$player/"
  }

  shoot() {
    local shot=$1 name args frames script started=$SECONDS
    name=$(basename "$shot" .txt)
    args="$(sed -n 's/^# args: //p' "$shot") $extra_args"
    # "--server @SERVER": the gallery's own server (scripts/gallery_server.sh) in the window; the counting
    # pass runs offline, so that the server's boards get only the shot's own runs (its scripts press
    # nothing that is only there online).
    local count_args=${args//--server @SERVER/}
    if [[ $args == *@SERVER* ]]; then
      [[ -n ${ZINTARO_GALLERY_SERVER:-} ]] || { echo "screenshots: $size $name: no gallery server" >&2; return 1; }
      args=${args//@SERVER/$ZINTARO_GALLERY_SERVER}
    fi
    script=$work/$name.txt
    expand "$shot" > "$script"
    local script_args=()
    grep -qv '^#' "$script" && script_args=(--script "$script")
    # The first pass counts the frames (the trace's last line is the closing dump's).
    frames=$( { cat "$script"; echo dump; } > "$script.count"
      # shellcheck disable=SC2086
      timeout 300 "$build/zintaro" --headless --seed 1 --screen "$size" --data-dir "$work/$name-count" $count_args \
        --script "$script.count" --trace - 2> /dev/null | tail -n 1 | tee "$work/$name.trace" |
        sed -n 's/^{"frame":\([0-9]*\),.*/\1/p')
    if [[ $args == *--frames* ]]; then frames=0; fi
    if [[ -z $frames ]]; then
      echo "screenshots: $size $name: the script did not run to its end headless" >&2
      return 1
    fi
    # "# expect: TEXT": the closing dump must hold TEXT, or the shot no longer shows its moment.
    local expected
    while IFS= read -r expected; do
      if ! grep -qF -- "$expected" "$work/$name.trace"; then
        echo "screenshots: $size $name: the run does not reach its moment (no '$expected' in the dump);" \
          "see scripts/gallery/run-taps.txt" >&2
        return 1
      fi
    done < <(sed -n 's/^# expect: //p' "$shot")
    # "# drawn: N": the shot's last N frames are drawn and paced to real time, for a shot that shows a
    # movement under way, or an online shot that waits for its server (a run is ranked no sooner than
    # its own length after its run token).
    local drawn
    drawn=$(sed -n 's/^# drawn: //p' "$shot")
    drawn=${drawn:-$drawn_frames}
    # shellcheck disable=SC2086
    if ! ZINTARO_SHOT_FROM_FRAME=$((frames > drawn ? frames - drawn : 0)) \
      timeout 300 "$build/zintaro" --seed 1 --screen "$size" --data-dir "$work/$name" $args "${script_args[@]}" \
        --screenshot "$out/$size/$name.png" > "$work/$name.log" 2>&1; then
      echo "screenshots: $size $name failed:" >&2
      tail -n 5 "$work/$name.log" >&2
      return 1
    fi
    echo "screenshots: $out/$size/$name.png ($((SECONDS - started)) s)"
  }

  failed=0
  for shot in "$gallery"/[0-9]*.txt; do
    name=$(basename "$shot" .txt)
    if (($#)); then
      wanted=0
      for prefix in "$@"; do [[ $name == "$prefix"* ]] && wanted=1; done
      ((wanted)) || continue
    fi
    shoot "$shot" &
    while (($(jobs -rp | wc -l) >= ${ZINTARO_GALLERY_JOBS:-1})); do wait -n || failed=1; done
  done
  while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
  exit "$failed"
fi

[[ -x $build/zintaro ]] || bash scripts/setup.sh "$build"
command -v xvfb-run > /dev/null || { echo "screenshots: xvfb-run is missing (bash scripts/setup.sh --packages)" >&2; exit 1; }
# One shot at a time per size: Mesa's software renderer already spreads each over every core.
export ZINTARO_GALLERY_JOBS=${ZINTARO_GALLERY_JOBS:-1}
pids=()
for size in "${sizes[@]}"; do
  xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" --inside "$size" "$@" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
