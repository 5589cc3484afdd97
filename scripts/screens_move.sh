#!/usr/bin/env bash
# No screen of the game stands still for two seconds: every shot of the gallery (scripts/gallery/) is
# taken at its moment and again 120 frames (two seconds) later, in a 1280x720 window under Xvfb, and
# the two pictures must differ.
#
#   bash scripts/screens_move.sh [NAME...]      # only the shots whose names start with a NAME
set -euo pipefail

cd "$(dirname "$0")/.."
build=${ZINTARO_BUILD_DIR:-build}
export ZINTARO_BUILD_DIR=$build
size=1280x720
later_frames=120
[[ -x $build/zintaro ]] || bash scripts/setup.sh "$build"
command -v xvfb-run > /dev/null || { echo "screens_move: xvfb-run is missing (bash scripts/setup.sh --packages)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/later"
cp scripts/gallery/run-taps.txt "$work/later/"
for shot in scripts/gallery/[0-9]*.txt; do
  later=$work/later/$(basename "$shot")
  # The first shot checks the moment; two seconds on, the screen may have moved past what it expects.
  grep -v '^# expect: ' "$shot" > "$later"
  if grep -q '^# args: .*--frames' "$shot"; then
    # A shot of a fixed number of frames (the logo's first one) runs that many more.
    awk -v more="$later_frames" '/^# args: / { for (i = 1; i < NF; i++) if ($i == "--frames") $(i + 1) += more } { print }' \
      "$shot" > "$later"
  else
    echo "wait $later_frames" >> "$later"
  fi
done

status=0
for pass in now later; do
  # The later shot draws its two more seconds too: what only the renderer animates (the figures'
  # poses) moves only in drawn frames.
  gallery=scripts/gallery drawn=20
  [[ $pass == later ]] && gallery=$work/later drawn=$((20 + later_frames))
  ZINTARO_GALLERY=$gallery ZINTARO_SHOTS_DIR=$work/$pass-shots ZINTARO_GALLERY_DRAWN_FRAMES=$drawn \
    xvfb-run -a -s "-screen 0 ${size}x24" bash scripts/screenshots.sh --inside "$size" "$@" > "$work/$pass.log" 2>&1 ||
    { echo "screens_move: the $pass shots failed:" >&2; tail -n 20 "$work/$pass.log" >&2; status=1; }
done
((status == 0)) || exit 1

for picture in "$work/now-shots/$size"/*.png; do
  name=$(basename "$picture" .png)
  if [[ ! -f $work/later-shots/$size/$name.png ]]; then
    echo "screens_move: $name: no picture two seconds later" >&2
    status=1
  elif cmp -s "$picture" "$work/later-shots/$size/$name.png"; then
    echo "screens_move: $name stands still: the same picture two seconds later" >&2
    status=1
  else
    echo "screens_move: $name moves"
  fi
done
exit "$status"
