#!/usr/bin/env bash
# A zintaro-server on loopback for the gallery's online shots, its boards holding a few named players'
# verified runs (today's challenge among them), so that the board, the name entry and the challenge
# show what a player sees. Prints the server's address on standard output; stops it with its folder:
#
#   address=$(bash scripts/gallery_server.sh start FOLDER)
#   bash scripts/gallery_server.sh stop FOLDER
#
# The runs are played by the headless game's autopilot from the seeds of their run tokens; the server
# is then started again on the same database with its clock a few minutes on, past their lengths
# (a run sent sooner than its own length after its token is refused).
set -euo pipefail

cd "$(dirname "$0")/.."
build=${ZINTARO_BUILD_DIR:-build}
action=${1:?start or stop}
folder=${2:?a folder for the database}

http() { bash scripts/http.sh "$@"; }
field() { sed -n "s/.*\"$1\":\"\{0,1\}\([^\",}]*\).*/\1/p"; }

serve() {
  "$build/zintaro-server" --port "${2:-0}" --database "sqlite:$folder/boards.db" --workers 2 --rate-limit 1000 "${@:3}" \
    > "$folder/server.log" 2>&1 &
  echo $! > "$folder/server.pid"
  for _ in $(seq 1 100); do
    port=$(sed -n 's|.*serving http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$folder/server.log")
    [[ -n $port ]] && return 0
    sleep 0.05
  done
  echo "gallery_server: the server did not start:" >&2
  cat "$folder/server.log" >&2
  return 1
}

stop() {
  [[ -f $folder/server.pid ]] || return 0
  kill "$(cat "$folder/server.pid")" 2> /dev/null || true
  wait "$(cat "$folder/server.pid")" 2> /dev/null || true
  rm -f "$folder/server.pid"
}

if [[ $action == stop ]]; then
  stop
  exit 0
fi

mkdir -p "$folder"
serve start 0
address=http://127.0.0.1:$port
# Name, frames of autopilot, and whether the run is today's challenge.
players=("Ana Lía:2600:1" "Bruno:2100:0" "Chiara:1700:1" "Dmitri:1300:0" "Eun-ji:1000:0" "Farid:800:1")
runs=()
played=0
for p in "${players[@]}"; do
  played=$((played + 1))
  IFS=: read -r name frames daily <<< "$p"
  token=$(http -X POST "$address/v1/installs" | field token)
  http -X PUT -H "Authorization: Bearer $token" -d "{\"name\":\"$name\"}" "$address/v1/me/name" > /dev/null
  body=""
  ((daily)) && body='{"daily":true}'
  started=$(http -X POST -H "Authorization: Bearer $token" -d "$body" "$address/v1/runs/start")
  seed=$(field seed <<< "$started")
  ticket=$(field run_token <<< "$started")
  game=$folder/game-$played
  rm -rf "$game"
  "$build/zintaro" --headless --scene gameplay --seed "$seed" --autopilot --data-dir "$game" --frames "$frames" \
    > /dev/null 2>&1
  files=("$game"/runs/*.zrun)
  runs+=("$token $ticket ${files[0]}")
done
stop
serve again "$port" --clock-offset 300
for r in "${runs[@]}"; do
  read -r token ticket file <<< "$r"
  http -X POST -H "Authorization: Bearer $token" -H "Run-Token: $ticket" --data-file "$file" "$address/v1/runs" \
    > "$folder/answer" 2>&1 || echo "gallery_server: a seeded run was refused ($(cat "$folder/answer"))" >&2
done
# Every run replayed and on its boards.
for _ in $(seq 1 200); do
  queued=$(http "$address/metrics" | sed -n 's/^zintaro_queue_depth \([0-9]*\).*/\1/p')
  [[ $queued == 0 ]] && break
  sleep 0.1
done
echo "$address"
