#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless Chromium: bash scripts/web-test.sh
# [node --test options]. The site is served on a free loopback port for the run; the tests'
# screenshots are left in build-web/test-shots/. --prepare only builds and installs the tests'
# DevTools client.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "web-test: $*" >&2; }

prepare_only=0
if [[ ${1:-} == --prepare ]]; then
  prepare_only=1
  shift
fi

missing=()
command -v chromium > /dev/null || missing+=(chromium)
command -v npm > /dev/null || missing+=(npm)
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    say "these Debian packages are missing; install them with: sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

bash scripts/web.sh --no-serve

# The DevTools client only: the browser is the system's Chromium.
tests=tests/web
if [[ ! -f $tests/node_modules/.package-lock.json || $tests/package-lock.json -nt $tests/node_modules/.package-lock.json ]]; then
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
((!prepare_only)) || exit 0

site=build-web/site
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" > build-web/test-server.log 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
for _ in $(seq 100); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2> /dev/null && break
  kill -0 "$server" 2> /dev/null || { cat build-web/test-server.log >&2; say "the server did not start"; exit 1; }
  sleep 0.1
done

export ZINTARO_WEB_URL="http://127.0.0.1:$port/"
export ZINTARO_WEB_SITE="$PWD/$site"
export ZINTARO_WEB_SHOTS="$PWD/build-web/test-shots"
(cd "$tests" && node --test "$@")
