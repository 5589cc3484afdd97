#!/usr/bin/env bash
# Installs the Debian packages the game needs (when root) and builds it into build/ (or $1).
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev libglm-dev
  libfontconfig-dev fonts-dejavu-core libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The layout check of the test script.
  clang-format
  xvfb xauth
  # The window icon's test reads the X window's property.
  libx11-dev
  dpkg-dev file desktop-file-utils appstream
  # The Debian package's check (tests/install).
  lintian
  # The fuzz targets (scripts/fuzz.sh): clang and its libFuzzer runtime.
  clang libclang-rt-14-dev
  # scripts/reliability.sh: foreign stores are written with SQLite's shell, peak memory read by time.
  sqlite3 time
  # zintaro-server: HTTP on Boost.Beast/Asio, tokens and hashes from OpenSSL, PostgreSQL's client and server.
  libboost-dev libssl-dev libpq-dev postgresql-15
  # The game's HTTP client for the online service the player names (--server): Debian's libcurl, which
  # checks the server with the system's CA certificates. Nothing is fetched at build or run time.
  libcurl4-openssl-dev ca-certificates
  # scripts/cluster.sh, the service on several hosts in network namespaces: the balancer in front of the
  # API servers, partitions, a delayed link (this kernel has no netem), the namespaces and their bridge,
  # and ping for the delayed link's round trip (its HTTP probes are scripts/http.sh, bash alone).
  haproxy nftables vde2 vde-wirefilter iproute2 iputils-ping
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "setup: these Debian packages are missing; install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# "setup.sh --packages" installs what is missing and builds nothing.
if [[ ${1:-} == --packages ]]; then
  exit 0
fi

# Compiler results are shared between checkouts in other folders (a CI clone reuses them).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

build_dir=${1:-build}
shift || true
# The cmake options this folder was last configured with. Other options configure it again; an option
# given last time and not now is dropped from the cache, so that it falls back to its default.
options_file="$build_dir/.setup-options"
wanted=$(printf '%s\n' "$@")
if [[ ! -f "$build_dir/build.ninja" || ! -f $options_file || "$(cat "$options_file")" != "$wanted" ]]; then
  unset_old=()
  if [[ -f $options_file ]]; then
    while IFS= read -r old; do
      [[ $old == -D* ]] || continue
      name=${old#-D}
      name=${name%%[:=]*}
      grep -q -e "^-D$name[:=]" <<< "$wanted" || unset_old+=(-U "$name")
    done < "$options_file"
  fi
  cmake -S . -B "$build_dir" -G Ninja "${unset_old[@]}" "$@"
  printf '%s\n' "$@" > "$options_file"
fi
# ZINTARO_SETUP_CONFIGURE_ONLY=1 stops here (the test of this script uses it).
[[ ${ZINTARO_SETUP_CONFIGURE_ONLY:-} == 1 ]] && exit 0
jobs=$(nproc)
# ZINTARO_SETUP_TARGETS names the targets to build (all of them when unset).
read -r -a targets <<< "${ZINTARO_SETUP_TARGETS:-}"
ninja -C "$build_dir" -j "$jobs" "${targets[@]}"
