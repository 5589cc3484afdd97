#!/usr/bin/env bash
# Draws the include graph of the folders under src/ ("from -> to: N includes", or Graphviz with --dot)
# and fails when the folders include each other in a cycle or when the engine layer (src/platform)
# includes anything outside itself. Run by the test suite.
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
# tsort names the folders of each loop it meets, one a line.
if [[ -n $edges ]] && loops=$(sort -u <<< "$edges" | tsort 2>&1 > /dev/null); [[ -n ${loops:-} ]]; then
  echo "include graph: the folders include each other in a cycle:" >&2
  awk '/input contains a loop/ { if (loop) print "  " loop; loop = ""; next }
       { sub(/^tsort: /, ""); loop = loop ? loop " -> " $0 : $0 }
       END { if (loop) print "  " loop }' <<< "$loops" | sort -u >&2
  status=1
fi
exit $status
