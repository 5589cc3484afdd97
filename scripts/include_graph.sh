#!/usr/bin/env bash
# Draws the include graph of the folders under src/ ("from -> to: N includes", or Graphviz with --dot)
# and fails when the folders include each other in a cycle, when the engine layer (src/platform)
# includes anything outside itself, or when a folder includes one that docs/ARCHITECTURE.md lists
# after it (or a folder is not listed there). The engine's rooms (the folders of src/platform) are held
# to their own order the same way; only the engine's front header, platform/engine.h, sees them all.
# Run by the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

dot=false
[[ ${1:-} == --dot ]] && dot=true

# One line "from to" per include between two different folders.
edges=$(
  find src -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    from=$(cut -d/ -f2 <<< "$file")
    dir=$(dirname "$file")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r included; do
      # A path beside the file, or one with "..", is resolved, so that it cannot dodge the check.
      if [[ $included == */* && $included != *..* && -d src/${included%%/*} ]]; then
        to=${included%%/*}
      else
        target=$(realpath -m --relative-to=src "$dir/$included")
        to=${target%%/*}
      fi
      [[ $to != "$from" ]] && echo "$from $to"
    done
  done
)

if $dot; then
  echo "digraph folders {"
  sort <<< "$edges" | uniq -c | awk 'NF == 3 { printf "  \"%s\" -> \"%s\" [label=%d];\n", $2, $3, $1 }'
  echo "}"
else
  sort <<< "$edges" | uniq -c | awk 'NF == 3 { printf "%s -> %s: %d include%s\n", $2, $3, $1, ($1 == 1 ? "" : "s") }'
fi

status=0
engine_out=$(awk '$1 == "platform" { print $2 }' <<< "$edges" | sort -u)
if [[ -n $engine_out ]]; then
  echo "include graph: the engine layer (src/platform) includes from: $(tr '\n' ' ' <<< "$engine_out")" >&2
  status=1
fi
# The layers as the architecture page lists them, first to last.
layers=$(awk '/^## Layers/ { inside = 1; next } /^## / { inside = 0 }
  inside && /^```/ { if (block) exit; block = 1; next }
  inside && block && match($0, /^src\/[a-z_]+\//) { print substr($0, 5, RLENGTH - 5) }' docs/ARCHITECTURE.md)
rank() { grep -nx -- "$1" <<< "$layers" | cut -d: -f1; }
for folder in $(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort); do
  [[ -n $(rank "$folder") ]] || { echo "include graph: src/$folder is not in the layers of docs/ARCHITECTURE.md" >&2; status=1; }
done
while read -r from to; do
  [[ -n $from ]] || continue
  f=$(rank "$from") t=$(rank "$to")
  if [[ -n $f && -n $t ]] && ((t >= f)); then
    echo "include graph: $from includes $to, which docs/ARCHITECTURE.md lists after it" >&2
    status=1
  fi
done < <(sort -u <<< "$edges")

# The engine's rooms: one line "from to" per include between two rooms.
room_edges=$(
  find src/platform -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
    from=$(cut -d/ -f3 <<< "$file")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform\/\([^"]*\)".*/\1/p' "$file" | while read -r included; do
      if [[ $included == */* ]]; then
        to=${included%%/*}
      else
        to="engine.h"
      fi
      if [[ $to != "$from" ]]; then echo "$from $to"; fi
    done
  done
)
rooms=$(awk '/^## The engine.s rooms/ { inside = 1; next } /^## / { inside = 0 }
  inside && /^```/ { if (block) exit; block = 1; next }
  inside && block && match($0, /^src\/platform\/[a-z_]+\//) { print substr($0, 14, RLENGTH - 14) }' docs/ARCHITECTURE.md)
room_rank() { grep -nx -- "$1" <<< "$rooms" | cut -d: -f1; }
for room in $(find src/platform -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort); do
  [[ -n $(room_rank "$room") ]] || { echo "include graph: src/platform/$room is not in the engine's rooms of docs/ARCHITECTURE.md" >&2; status=1; }
done
while read -r from to; do
  [[ -n $from ]] || continue
  f=$(room_rank "$from") t=$(room_rank "$to")
  if [[ -z $t ]]; then
    echo "include graph: the engine's room $from includes $to" >&2
    status=1
  elif [[ -n $f ]] && ((t >= f)); then
    echo "include graph: the engine's room $from includes $to, which docs/ARCHITECTURE.md lists after it" >&2
    status=1
  fi
done < <(sort -u <<< "$room_edges")
if ! $dot; then
  sort <<< "$room_edges" | uniq -c | awk 'NF == 3 { printf "platform/%s -> platform/%s: %d include%s\n", $2, $3, $1, ($1 == 1 ? "" : "s") }'
fi

# tsort names the folders of each loop it meets, one a line.
if [[ -n $edges ]] && loops=$(sort -u <<< "$edges" | tsort 2>&1 > /dev/null); [[ -n ${loops:-} ]]; then
  echo "include graph: the folders include each other in a cycle:" >&2
  awk '/input contains a loop/ { if (loop) print "  " loop; loop = ""; next }
       { sub(/^tsort: /, ""); loop = loop ? loop " -> " $0 : $0 }
       END { if (loop) print "  " loop }' <<< "$loops" | sort -u >&2
  status=1
fi
exit $status
