#!/usr/bin/env bash
# Sets up, builds the browser version into build-web/ and serves it: bash scripts/web.sh [--port N]
# [--host ADDRESS] [--no-serve]. The site is build-web/site/.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
host=127.0.0.1
serve=1
while (($#)); do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --no-serve) serve=0; shift ;;
    -h|--help) sed -n '2,3p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  echo "web: --port takes a port number, not \"$port\"" >&2
  exit 2
fi

# The desktop's packages (the icon painter is built natively) and the WebAssembly libraries. build/ keeps
# the options it was configured with (the test run's -Werror), so that it is not configured again.
native_options=()
[[ -f build/.setup-options ]] && mapfile -t native_options < <(grep -v '^$' build/.setup-options)
bash scripts/setup.sh build "${native_options[@]}" > /dev/null
prefix=$(bash scripts/web-libs.sh | tail -n 1)
if [[ ! -d $prefix/lib ]]; then
  echo "web: scripts/web-libs.sh gave no library prefix" >&2
  exit 1
fi

export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
build_dir=build-web
# Configured once; afresh when the libraries' prefix changed, so that no library of the old one stays found.
if [[ ! -f $build_dir/build.ninja ]] ||
   ! grep -qxF "ZINTARO_WEB_PREFIX:PATH=$prefix" "$build_dir/CMakeCache.txt"; then
  emcmake cmake --fresh -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINTARO_WEB_PREFIX="$prefix" > /dev/null
fi
ninja -C "$build_dir" -j "$(nproc)"

# The site: the program, the page, the manifest, the icons and the service worker, stamped with one hash
# of everything the page loads, so that a rebuild never comes out of an old cache.
site=$build_dir/site
rm -rf "$site"
mkdir -p "$site/icons"
cp "$build_dir"/index.js "$build_dir"/index.wasm "$build_dir"/index.data "$site/"
cp web/manifest.webmanifest "$site/"
./build/zintaro-icon --size 192 --out "$site/icons/icon-192.png"
./build/zintaro-icon --size 512 --out "$site/icons/icon-512.png"
./build/zintaro-icon --size 512 --maskable --out "$site/icons/icon-maskable-512.png"
hash=$(cat "$site"/index.* "$site"/manifest.webmanifest "$site"/icons/* web/index.html web/sw.js | sha256sum | cut -c1-16)
sizes=$(printf '{"index.wasm": %d, "index.data": %d}' "$(stat -c %s "$site/index.wasm")" "$(stat -c %s "$site/index.data")")
files='["./", "index.html", "index.js?v='$hash'", "index.wasm?v='$hash'", "index.data?v='$hash'", "manifest.webmanifest"'
for icon in "$site"/icons/*.png; do files+=', "icons/'$(basename "$icon")'"'; done
files+=']'
sed -e "s|__ZINTARO_BUILD__|$hash|g" -e "s|__ZINTARO_SIZES__|$sizes|" web/index.html > "$site/index.html"
sed -e "s|__ZINTARO_BUILD__|$hash|g" -e "s|__ZINTARO_FILES__|$files|" web/sw.js > "$site/sw.js"

total=0
for file in "$site"/index.html "$site"/index.js "$site"/index.wasm "$site"/index.data; do
  total=$((total + $(gzip -9 < "$file" | wc -c)))
done
echo "web: built $site (build $hash, $((total / 1024)) KiB compressed)"
((serve)) || exit 0
shown=$host
if [[ $host == 0.0.0.0 ]]; then
  shown=127.0.0.1
  for address in $(hostname -I 2>/dev/null); do
    [[ $address == *:* ]] || echo "web: on this network: http://$address:$port/ (no offline copy over plain http)"
  done
fi
echo "web: serving http://$shown:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory "$site"
