#!/usr/bin/env bash
# The service on several hosts, on this one machine: each host a network namespace on one bridge, with
# PostgreSQL 15, two API servers, three verification worker hosts, haproxy in front of the API servers and
# a load generator host; then bounded load, and faults under load with the invariants checked after each.
#   bash scripts/cluster.sh up [--short]      make the hosts, start everything, record the run corpus
#   bash scripts/cluster.sh load              throughput, latencies, verification on 1, 2 and 3 worker hosts
#   bash scripts/cluster.sh faults [--short]  each fault under load, one line of figures each
#   bash scripts/cluster.sh down              stop everything and remove the hosts (also what a killed run left)
#   bash scripts/cluster.sh ci                up --short, load, faults --short, down (for the test script)
# Root only (namespaces, nftables). The hosts' addresses are in 198.18.0.0/15, the range set aside for
# benchmarks: no traffic leaves the namespaces.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZINTARO_CLUSTER_BUILD:-$ROOT/build}
STATE=${TMPDIR:-/tmp}/zintaro-cluster
LOGS=$BUILD/cluster-logs
PGBIN=/usr/lib/postgresql/15/bin
NET=198.18.27
PORT=8090
LB_PORT=8080
STATS_PORT=8404
# The servers' clocks run this far ahead of the corpus's run tokens, so that no run of the corpus is
# sent sooner after its token than its own length (the corpus is recorded in one go).
CLOCK_AHEAD=100000
declare -A ADDRESS=([lb]=$NET.2 [db]=$NET.10 [api1]=$NET.11 [api2]=$NET.12 [w1]=$NET.21 [w2]=$NET.22 [w3]=$NET.23
  [load]=$NET.30)
HOSTS=(lb db api1 api2 w1 w2 w3 load)
SWITCH=zc-switch
DB_URL="postgresql://postgres@${ADDRESS[db]}:5432/zintaro"
LB="${ADDRESS[lb]}:$LB_PORT"

say() { echo "cluster: $*"; }
fail() {
  echo "cluster: $*" >&2
  exit 1
}
ns() { echo "zc-$1"; }
in_host() {
  local host=$1
  shift
  ip netns exec "$(ns "$host")" "$@"
}
setting() { sed -n "s/^$1=//p" "$STATE/settings" 2>/dev/null; }

need_root() {
  [[ $(id -u) -eq 0 ]] || fail "needs root (network namespaces, nftables, PostgreSQL as its own user)"
}

# --- hosts -----------------------------------------------------------------------------------------

make_hosts() {
  ip netns add $SWITCH
  ip -n $SWITCH link add br0 type bridge
  ip -n $SWITCH link set br0 up
  ip -n $SWITCH link set lo up
  for host in "${HOSTS[@]}"; do
    ip netns add "$(ns "$host")"
    ip -n $SWITCH link add "p-$host" type veth peer name eth0 netns "$(ns "$host")"
    ip -n $SWITCH link set "p-$host" master br0 up
    ip -n "$(ns "$host")" addr add "${ADDRESS[$host]}/24" dev eth0
    ip -n "$(ns "$host")" link set eth0 up
    ip -n "$(ns "$host")" link set lo up
  done
}

# Everything of ours still running in a namespace of ours is ended by its id, then the namespaces go.
remove_hosts() {
  local n pids
  for n in $(ip netns list 2>/dev/null | awk '{print $1}' | grep '^zc-' || true); do
    pids=$(ip netns pids "$n" 2>/dev/null || true)
    [[ -n $pids ]] && kill -9 $pids 2>/dev/null || true
  done
  sleep 0.2
  for n in $(ip netns list 2>/dev/null | awk '{print $1}' | grep '^zc-' || true); do
    ip netns del "$n" 2>/dev/null || true
  done
}

# --- the components --------------------------------------------------------------------------------

# Starts a program on a host in the background, its output in the logs: the pid is written to STATE.
start_on() {
  local host=$1 name=$2
  shift 2
  ip netns exec "$(ns "$host")" setsid "$@" >>"$LOGS/$name.log" 2>&1 </dev/null &
  echo $! >"$STATE/$name.pid"
  disown $!
}

pid_of() { cat "$STATE/$1.pid" 2>/dev/null || true; }

stop_pid() {
  local pid
  pid=$(pid_of "$1")
  [[ -n $pid ]] || return 0
  kill -CONT "$pid" 2>/dev/null || true
  kill "$2" "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$STATE/$1.pid"
}

pg_ctl() { in_host db runuser -u postgres -- "$PGBIN/pg_ctl" -D "$STATE/pg" "$@"; }

# fsync stays on: an answered submission must survive the database's restart.
pg_start() {
  pg_ctl -w -l "$STATE/postgresql.log" -o "-c listen_addresses=${ADDRESS[db]} -p 5432 -k $STATE/pgsocket \
-c max_connections=300 -c shared_buffers=256MB" start >/dev/null
}

start_database() {
  mkdir -p "$STATE/pg" "$STATE/pgsocket"
  touch "$STATE/postgresql.log"
  chown postgres:postgres "$STATE/pg" "$STATE/pgsocket" "$STATE/postgresql.log"
  runuser -u postgres -- "$PGBIN/initdb" -D "$STATE/pg" -A trust -U postgres >"$LOGS/initdb.log" 2>&1
  # The test hosts' network only, without passwords (on real machines: scram-sha-256 and TLS).
  echo "host all postgres $NET.0/24 trust" >>"$STATE/pg/pg_hba.conf"
  pg_start
  in_host db "$PGBIN/createdb" -h "${ADDRESS[db]}" -U postgres zintaro
}

server_options() {
  echo --database "$DB_URL" --port $PORT --rate-limit 1000000 --clock-offset "$1" --lease "$(setting lease)"
}

start_api() {
  local host=$1 offset=${2:-$CLOCK_AHEAD}
  # shellcheck disable=SC2046
  start_on "$host" "$host" "$BUILD/zintaro-server" --role api --host "${ADDRESS[$host]}" --threads 4 \
    $(server_options "$offset")
}

start_worker() {
  local host=$1
  # shellcheck disable=SC2046
  start_on "$host" "$host" "$BUILD/zintaro-server" --role worker --host "${ADDRESS[$host]}" --threads 1 \
    --workers "$(setting worker_threads)" $(server_options $CLOCK_AHEAD)
}

wait_healthy() {
  local host=$1
  for _ in $(seq 300); do
    if in_host "$host" bash "$ROOT/scripts/http.sh" -m 1 "http://${ADDRESS[$host]}:$PORT/health" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "$host did not come up (see $LOGS/$host.log)"
}

start_balancer() {
  cat >"$STATE/haproxy.cfg" <<EOF
global
  maxconn 4000
defaults
  mode http
  timeout connect 2s
  timeout client 30s
  timeout server 30s
  # A request whose server is down is sent to the other one.
  retries 2
  option redispatch
frontend api
  bind ${ADDRESS[lb]}:$LB_PORT
  default_backend apis
frontend stats
  bind ${ADDRESS[lb]}:$STATS_PORT
  stats enable
  stats uri /stats
backend apis
  balance roundrobin
  option httpchk GET /health
  http-check expect status 200
  default-server inter 300ms fall 2 rise 2
  server api1 ${ADDRESS[api1]}:$PORT check
  server api2 ${ADDRESS[api2]}:$PORT check
EOF
  start_on lb haproxy haproxy -db -f "$STATE/haproxy.cfg"
}

# "UP" or "DOWN" for an API server, as the balancer sees it.
balancer_sees() {
  in_host load bash "$ROOT/scripts/http.sh" -m 1 "http://${ADDRESS[lb]}:$STATS_PORT/stats;csv" 2>/dev/null | awk -F, -v s="$1" '$1=="apis" && $2==s {print $18}'
}

wait_balancer() {
  local want=$1
  shift
  for _ in $(seq 200); do
    local all=1
    for s in "$@"; do [[ $(balancer_sees "$s") == "$want"* ]] || all=0; done
    ((all)) && return 0
    sleep 0.1
  done
  return 1
}

load_tool() { in_host load "$BUILD/cluster_load" "$@"; }

# Hands out the next COUNT runs of the corpus: the index of the first.
take_corpus() {
  local count=$1 next total
  next=$(cat "$STATE/corpus-next")
  total=$(wc -l <"$STATE/corpus/index.txt")
  ((next + count <= total)) || fail "the corpus is used up: bring the cluster down and up again"
  echo $((next + count)) >"$STATE/corpus-next"
  echo "$next"
}

# --- up and down -----------------------------------------------------------------------------------

build() {
  if [[ ! -f $BUILD/build.ninja ]]; then
    ZINTARO_SETUP_CONFIGURE_ONLY=1 bash "$ROOT/scripts/setup.sh" "$BUILD" >/dev/null
  fi
  ninja -C "$BUILD" -j "${ZINTARO_CLUSTER_JOBS:-4}" zintaro-server zintaro cluster_load >/dev/null
}

down() {
  need_root
  for name in load haproxy api1 api2 w1 w2 w3; do stop_pid "$name" -TERM; done
  if [[ -f $STATE/pg/postmaster.pid ]] && ip netns list | grep -q '^zc-db'; then
    pg_ctl -m immediate -w stop >/dev/null 2>&1 || true
  fi
  remove_hosts
  [[ -f $STATE/postgresql.log ]] && cp "$STATE/postgresql.log" "$LOGS/" 2>/dev/null || true
  # A database left by a killed run whose namespace is gone: its processes are ours, by the pid it wrote.
  if [[ -f $STATE/pg/postmaster.pid ]]; then
    kill -9 "$(head -1 "$STATE/pg/postmaster.pid")" 2>/dev/null || true
  fi
  rm -rf "$STATE"
}

up() {
  need_root
  local short=0
  [[ ${1:-} == --short ]] && short=1
  bash "$ROOT/scripts/setup.sh" --packages >/dev/null
  for tool in haproxy nft vde_switch wirefilter ping; do
    command -v $tool >/dev/null || fail "$tool is missing: run scripts/setup.sh --packages"
  done
  build
  down
  mkdir -p "$STATE" "$LOGS"
  chmod 755 "$STATE"
  rm -f "$LOGS"/*.log
  local cores worker_threads runs lease
  cores=$(nproc)
  # Each worker host verifies on two threads (one on a small machine); the corpus covers one load and
  # one faults run.
  if ((short)); then
    worker_threads=1 runs=500 lease=3
  else
    worker_threads=2 runs=2000 lease=5
  fi
  ((cores < 6)) && worker_threads=1
  printf 'short=%s\nworker_threads=%s\nlease=%s\n' $short $worker_threads $lease >"$STATE/settings"
  make_hosts
  start_database
  say "hosts up: PostgreSQL 15 on ${ADDRESS[db]}"

  # The corpus: run tokens from an API server on the real clock, runs recorded by the game's autopilot.
  start_api api1 0
  wait_healthy api1
  local jobs=$((cores > 8 ? 8 : cores))
  load_tool corpus --server "${ADDRESS[api1]}:$PORT" --out "$STATE/corpus" --runs $runs --tampered 10 --jobs $jobs
  echo 0 >"$STATE/corpus-next"
  stop_pid api1 -TERM

  start_api api1
  start_api api2
  for w in w1 w2 w3; do start_worker $w; done
  start_balancer
  for h in api1 api2 w1 w2 w3; do wait_healthy $h; done
  wait_balancer UP api1 api2 || fail "the balancer does not see both API servers"
  say "up: balancer http://$LB, API servers ${ADDRESS[api1]} ${ADDRESS[api2]}, workers ${ADDRESS[w1]}" \
    "${ADDRESS[w2]} ${ADDRESS[w3]} ($worker_threads threads each, lease ${lease} s), load generator ${ADDRESS[load]}"
}

# --- load ------------------------------------------------------------------------------------------

send() {
  local label=$1 count=$2 rate=$3 seconds=$4 log=$5 from
  from=$(take_corpus "$count")
  load_tool send --server "$LB" --corpus "$STATE/corpus" --from "$from" --count "$count" --rate "$rate" \
    --seconds "$seconds" --clients 16 --log "$log" --label "$label"
}

check() {
  load_tool check --database "$DB_URL" --server "$LB" --corpus "$STATE/corpus" --log "$1" --wait 120
}

load() {
  need_root
  [[ -f $STATE/settings ]] || fail "the cluster is not up: bash scripts/cluster.sh up"
  local short per_phase threads
  short=$(setting short)
  threads=$(setting worker_threads)
  per_phase=$((short ? 30 : 200))
  # Verification on one, two and three worker hosts: the runs are queued with no worker running, then
  # the hosts are started and the queue timed until it is empty.
  local base=""
  for hosts in 1 2 3; do
    for w in w1 w2 w3; do stop_pid $w -TERM; done
    send "queued for $hosts" $per_phase 1000 60 "$STATE/scale-$hosts.log" >/dev/null
    for w in $(seq "$hosts"); do start_worker "w$w"; done
    local rate
    rate=$(load_tool drain --database "$DB_URL" --wait 300 | sed -n 's/.*: \([0-9.]*\) runs\/s/\1/p')
    [[ -n $base ]] || base=$rate
    awk -v h="$hosts" -v t="$threads" -v r="$rate" -v b="$base" \
      'BEGIN { printf "verification: %d worker host(s) x %d threads: %.1f runs/s (%.2f x one host)\n", h, t, r, r / b }'
    local checked
    checked=$(check "$STATE/scale-$hosts.log") || fail "after verifying on $hosts hosts: $checked"
  done
  for w in w2 w3; do [[ -n $(pid_of $w) ]] || start_worker $w; done
  for w in w1 w2 w3; do wait_healthy $w; done
  # Mixed load through the balancer: submissions at a steady pace with board reads and registrations
  # between them; then reads and registrations alone, as fast as they are answered.
  local seconds=$((short ? 8 : 20)) rate=$((short ? 10 : 25))
  send "mixed load" $((seconds * rate)) $rate $((seconds + 30)) "$STATE/mixed.log"
  check "$STATE/mixed.log" || fail "invariants broken after the mixed load"
  load_tool reads --server "$LB" --seconds $((short ? 3 : 10)) --clients $((short ? 4 : 16))
  say "load: $(uptime | sed 's/.*load average/load average/')"
}

# --- faults ----------------------------------------------------------------------------------------

# The verification in flight on a worker host, from its metrics.
in_flight() {
  in_host "$1" bash "$ROOT/scripts/http.sh" -m 1 "http://${ADDRESS[$1]}:$PORT/metrics" 2>/dev/null |
    sed -n 's/^zintaro_verifications_in_flight \([0-9]*\)$/\1/p'
}

wait_in_flight() {
  for _ in $(seq 500); do
    [[ $(in_flight "$1") -gt 0 ]] 2>/dev/null && return 0
    sleep 0.02
  done
  return 1
}

# How many verdicts a worker host has had refused since it started, its lease having run out.
late_verdicts() { grep -c "ran out before its verdict" "$LOGS/$1.log" || true; }

# Freezes a worker host in the middle of a replay for SECONDS, then resumes it; tried again (three times
# at most) until the host has had a late verdict refused: the try that caught it, 0 for none.
freeze_mid_replay() {
  local host=$1 seconds=$2 before tries
  before=$(late_verdicts "$host")
  for tries in 1 2 3; do
    wait_in_flight "$host" || continue
    kill -STOP "$(pid_of "$host")"
    sleep "$seconds"
    kill -CONT "$(pid_of "$host")"
    sleep 1
    if (($(late_verdicts "$host") > before)); then
      echo "$tries"
      return 0
    fi
  done
  echo 0
}

# The database errors a worker host has logged since it started.
database_errors() { grep -c "zintaro-server: worker: .*database" "$LOGS/$1.log" || true; }

# Starts the load of a fault in the background: its figures go to STATE/NAME.out.
fault_load() {
  local name=$1 seconds=$2 rate
  rate=$(($(setting short) ? 4 : 6))
  send "$name" $((seconds * rate)) $rate $((seconds + 60)) "$STATE/$name.log" >"$STATE/$name.out" 2>&1 &
  echo $! >"$STATE/fault-load.pid"
}

fault_end() {
  local name=$1 extra=$2 sent=0 checked
  wait "$(cat "$STATE/fault-load.pid")" || sent=$?
  checked=$(check "$STATE/$name.log" 2>&1) || sent=1
  echo "fault $name: $extra; $(sed 's/^[^:]*: //' "$STATE/$name.out" | head -1); $checked"
  return $sent
}

slow_link_on() {
  # The database host's link: its port leaves the network's bridge for one of its own with tap A; a hub
  # switch on A and wirefilter between it and tap B, on the network's bridge, delay both directions.
  ip -n $SWITCH link add brslow type bridge
  ip -n $SWITCH tuntap add dev tapa mode tap
  ip -n $SWITCH tuntap add dev tapb mode tap
  ip -n $SWITCH link set p-db nomaster
  ip -n $SWITCH link set p-db master brslow
  ip -n $SWITCH link set tapa master brslow
  ip -n $SWITCH link set tapb master br0
  for d in brslow tapa tapb; do ip -n $SWITCH link set $d up; done
  mkdir -p "$STATE/vde"
  ip netns exec $SWITCH vde_switch --daemon --hub --tap tapa --sock "$STATE/vde" </dev/null >"$LOGS/vde.log" 2>&1
  ip netns exec $SWITCH setsid -f sh -c "sleep infinity | wirefilter -v $STATE/vde:tap://tapb -d $1" \
    </dev/null >"$LOGS/wirefilter.log" 2>&1
  sleep 1
}

slow_link_off() {
  local pids
  pids=$(ip netns pids $SWITCH 2>/dev/null || true)
  [[ -n $pids ]] && kill $pids 2>/dev/null || true
  ip -n $SWITCH link set p-db nomaster
  ip -n $SWITCH link set p-db master br0
  for d in tapa tapb brslow; do ip -n $SWITCH link del $d 2>/dev/null || true; done
  rm -rf "$STATE/vde"
}

round_trip() {
  in_host "$1" ping -c 10 -i 0.1 -q "${ADDRESS[db]}" | sed -n 's/.*= [0-9.]*\/\([0-9.]*\)\/.*/\1 ms/p'
}

faults() {
  need_root
  [[ -f $STATE/settings ]] || fail "the cluster is not up: bash scripts/cluster.sh up"
  [[ ${1:-} == --short ]] && sed -i 's/^short=.*/short=1/' "$STATE/settings"
  local short lease failed=0 t0 out
  short=$(setting short)
  lease=$(setting lease)

  # 1. A worker host killed in the middle of a replay, back two seconds later.
  fault_load worker-killed $((short ? 6 : 12))
  sleep 1
  out="w1 killed"
  wait_in_flight w1 && out="w1 killed with a run in hand"
  stop_pid w1 -KILL
  sleep 2
  start_worker w1
  fault_end worker-killed "$out" || failed=1

  # 2. A worker host frozen past its lease, then resumed: its finish is refused, the run is ranked once.
  fault_load worker-frozen $((short ? 22 : 30))
  sleep 1
  local tries
  tries=$(freeze_mid_replay w2 $((lease + 3)))
  if ((tries > 0)); then
    out="w2 frozen with a run in hand for $((lease + 3)) s (caught at try $tries), its late verdict refused"
  else
    out="w2 frozen for $((lease + 3)) s three times, never caught with a run in hand"
  fi
  fault_end worker-frozen "$out" || failed=1

  # 3. An API server killed: the balancer takes it out, the clients' retries land on the other.
  fault_load api-killed $((short ? 6 : 12))
  sleep 1
  t0=$(date +%s.%N)
  stop_pid api1 -KILL
  if wait_balancer DOWN api1; then
    out="api1 killed, out of the balancer in $(elapsed "$t0") s"
  else
    out="api1 killed, the balancer never took it out"
    failed=1
  fi
  wait "$(cat "$STATE/fault-load.pid")" || true
  start_api api1
  wait_healthy api1
  wait_balancer UP api1 || failed=1
  checked=$(check "$STATE/api-killed.log" 2>&1) || failed=1
  echo "fault api-killed: $out, back after the load; $(sed 's/^[^:]*: //' "$STATE/api-killed.out" | head -1); $checked"
  grep -q ' 0 unanswered' "$STATE/api-killed.out" || failed=1

  # 4. PostgreSQL restarted: 503 meanwhile, the servers reconnect by themselves.
  fault_load database-restarted $((short ? 8 : 15))
  sleep 1
  pg_ctl -m fast -w stop >/dev/null
  sleep $((short ? 2 : 4))
  pg_start
  t0=$(date +%s.%N)
  local back=""
  for _ in $(seq 300); do
    if in_host load bash "$ROOT/scripts/http.sh" -m 1 "http://$LB/health" >/dev/null 2>&1; then
      back=$(elapsed "$t0")
      break
    fi
    sleep 0.1
  done
  [[ -n $back ]] || failed=1
  fault_end database-restarted "PostgreSQL down $((short ? 2 : 4)) s, the service healthy ${back:-never} s after it was back" ||
    failed=1

  # 5. A worker host cut off from the database, then healed.
  local cut=$((short ? 8 : 30))
  fault_load worker-cut-off $((cut + 10))
  cat >"$STATE/cut.nft" <<EOF
table inet zintaro_cut {
  chain out { type filter hook output priority 0; ip daddr ${ADDRESS[db]} drop; }
  chain in { type filter hook input priority 0; ip saddr ${ADDRESS[db]} drop; }
}
EOF
  sleep 1
  out="w3 cut off from the database for $cut s"
  wait_in_flight w3 && out="$out with a run in hand"
  in_host w3 nft -f "$STATE/cut.nft"
  sleep "$cut"
  in_host w3 nft delete table inet zintaro_cut
  sleep 1
  sleep 1
  fault_end worker-cut-off "$out; its database errors meanwhile: $(database_errors w3), late verdicts refused: $(late_verdicts w3)" || failed=1

  # 6. A slow link to the database: 2 ms, give or take 1 ms, each way.
  local before after
  before=$(round_trip api1)
  slow_link_on 2+1
  after=$(round_trip api1)
  fault_load slow-link $((short ? 6 : 15))
  wait "$(cat "$STATE/fault-load.pid")" || failed=1
  slow_link_off
  checked=$(check "$STATE/slow-link.log" 2>&1) || failed=1
  echo "fault slow-link: round trip API server to database $before, slowed $after; $(sed 's/^[^:]*: //' "$STATE/slow-link.out" | head -1); $checked"

  say "faults: $(uptime | sed 's/.*load average/load average/')"
  ((failed == 0)) || fail "an invariant failed (logs in $LOGS)"
  say "every invariant held"
}

# A run that fails, or is stopped, takes everything down with it.
take_down_on_failure() {
  local status=$?
  trap - EXIT
  if ((status != 0)); then
    echo "cluster: failed; taking everything down (logs in $LOGS)" >&2
    down
  fi
  exit $status
}

elapsed() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

case ${1:-} in
  up | load | faults) trap take_down_on_failure EXIT ;;
esac
trap 'exit 130' INT TERM
case ${1:-} in
  up) up "${2:-}" ;;
  load) load ;;
  faults) faults "${2:-}" ;;
  down) down ;;
  ci)
    if [[ $(id -u) -ne 0 ]]; then
      echo "cluster: skipped: the cluster needs root (network namespaces, nftables)"
      exit 0
    fi
    trap down EXIT
    up --short
    load
    faults --short
    ;;
  *)
    echo "usage: bash scripts/cluster.sh up [--short] | load | faults [--short] | down | ci" >&2
    exit 2
    ;;
esac
