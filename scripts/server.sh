#!/usr/bin/env bash
# Sets up what is missing, builds, and serves the online service on http://127.0.0.1:8090/ with its
# database in $XDG_DATA_HOME/zintaro-server/; the browser build (build-web/site/) is served at / when it
# is there. Options are passed on (see build/zintaro-server --help), e.g. --port 9000 or --host 0.0.0.0.
set -euo pipefail
cd "$(dirname "$0")/.."

# build/ keeps the options it was configured with (the test run's -Werror), so it is not configured again.
options=()
[[ -f build/.setup-options ]] && mapfile -t options < <(grep -v '^$' build/.setup-options)
bash scripts/setup.sh build "${options[@]}" > /dev/null

site=()
[[ -d build-web/site ]] && site=(--site build-web/site)
exec ./build/zintaro-server "${site[@]}" "$@"
