#!/usr/bin/env bash
# Builds the libraries of the browser version as static WebAssembly from Debian's source
# packages into a cache prefix, and prints that prefix as its last line.
#
#   bash scripts/web-libs.sh                  build what is missing, print the prefix
#   bash scripts/web-libs.sh --print-prefix   print the prefix if it is built (exit 1 if not)
#
# The prefix is ${ZINTARO_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/zintaro-web}/prefix-<key>: the key
# hashes the source package versions, the emscripten version and the build recipes below, so a
# second run only prints it. Every library comes with its CMake config or pkg-config file.
# Missing tools (emscripten, node, the source lines of apt) are installed when run as root.
set -euo pipefail

cache=${ZINTARO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zintaro-web}
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

say() { echo "web-libs: $*" >&2; }
die() { say "error: $*"; exit 1; }

print_only=0
case "${1:-}" in
  "") ;;
  --print-prefix) print_only=1 ;;
  -h | --help) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) die "unknown option '$1' (try --help)" ;;
esac

# Debian source packages, in build order.
sources=(zlib libpng1.6 freetype sqlite3 pugixml bullet libsdl2 libsdl2-ttf)

tools=(emscripten nodejs python3 cmake ninja-build pkg-config dpkg-dev make gcc tcl xz-utils)

ensure_tools() {
  local missing=() p
  for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  [[ $(id -u) -eq 0 ]] || die "missing Debian packages; install them with: sudo apt-get install -y ${missing[*]}"
  say "installing ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

has_source_lines() {
  grep -qsE '^[[:space:]]*(Types:.*deb-src|deb-src[[:space:]])' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

# Adds source lines for the Debian suites already configured for binary packages.
ensure_source_lines() {
  has_source_lines && return 0
  [[ $(id -u) -eq 0 ]] || die "apt has no deb-src lines; add them for your Debian suites (as root) and run apt-get update"
  local file=/etc/apt/sources.list.d/zintaro-deb-src.sources text=""
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    # Copy each stanza of a Debian archive, changing only its type.
    text+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")
  done
  if [[ -f /etc/apt/sources.list ]]; then
    local lines
    lines=$(sed -n 's/^[[:space:]]*deb\([[:space:]].*debian.*\)/deb-src\1/p' /etc/apt/sources.list)
    [[ -z $lines ]] || text+=$'\n'"$lines"$'\n'
  fi
  [[ -n $text ]] || die "found no Debian archive in the apt sources to add deb-src lines for"
  say "adding the Debian source lines in $file"
  printf '%s\n' "$text" > "$file"
  apt-get update -qq
}

# The versions of a source package that apt knows, the one it would fetch first.
source_versions() {
  local dsc
  dsc=$(apt-get source --print-uris -qq "$1" 2>/dev/null | grep -o "[^ ]*\.dsc " | head -n 1) || true
  dsc=${dsc% }
  dsc=${dsc#"$1"_}
  dsc=${dsc%.dsc}
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -r -V |
    awk -v first="$dsc" '{ v = $0; sub(/^[0-9]+:/, "", v) } v == first { print; next } { rest[n++] = $0 }
      END { for (i = 0; i < n; i++) print rest[i] }'
}

source_dir() { echo "$cache/src/${1}_${2#*:}"; }

# Unpacks a source package into the cache: the newest version the archive serves (a mirror may
# lack the sources of the security suite). The choice is remembered, with the list it came
# from, so that later runs neither download nor change their key until apt's lists change.
declare -A version
choose_source() {
  local name=$1 known memo="$cache/src/$1.chosen" v dir
  known=$(source_versions "$name")
  [[ -n $known ]] || return 1
  if [[ -f $memo && $(head -n -1 "$memo") == "$known" ]]; then
    v=$(tail -n 1 "$memo")
    if [[ -f $(source_dir "$name" "$v")/.unpacked ]]; then
      version[$name]=$v
      return 0
    fi
  fi
  ((!print_only)) || die "the sources of $name are not fetched yet: run bash scripts/web-libs.sh"
  for v in $known; do
    dir=$(source_dir "$name" "$v")
    say "fetching the source of $name $v"
    rm -rf "$dir"
    mkdir -p "$dir"
    if (cd "$dir" && apt-get source -qq "$name=$v" > fetch.log 2>&1); then
      touch "$dir/.unpacked"
      printf '%s\n%s\n' "$known" "$v" > "$memo"
      version[$name]=$v
      return 0
    fi
    say "$(grep -m1 '^E:' "$dir/fetch.log" || echo "apt-get source $name=$v failed")"
    rm -rf "$dir"
  done
  die "could not fetch any version of the source package $name"
}

# What apt knows: its source lists and their dates.
apt_lists_stamp() {
  stat -c '%n %Y %s' /var/lib/apt/lists/*Sources* 2>/dev/null | sha256sum | cut -c1-16
}

read_versions() {
  local s memo="$cache/src/versions" stamp name v
  mkdir -p "$cache/src"
  stamp=$(apt_lists_stamp)
  # Asking apt takes seconds: reuse the answer while its lists stay the same.
  if [[ -f $memo && $(head -n 1 "$memo") == "$stamp" ]]; then
    local complete=1
    while read -r name v; do version[$name]=$v; done < <(tail -n +2 "$memo")
    for s in "${sources[@]}"; do
      [[ -n ${version[$s]:-} && -f $(source_dir "$s" "${version[$s]}")/.unpacked ]] || complete=0
    done
    ((!complete)) || return 0
  fi
  for s in "${sources[@]}"; do
    if ! choose_source "$s"; then
      [[ $(id -u) -eq 0 ]] || die "apt knows no source package '$s'; run apt-get update"
      say "refreshing the package lists"
      apt-get update -qq
      choose_source "$s" || die "apt knows no source package '$s'"
    fi
  done
  { echo "$stamp"; for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done; } > "$memo"
}

# The unpacked tree of a fetched source package.
source_tree() {
  local tree
  tree=$(find "$(source_dir "$1" "${version[$1]}")" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [[ -n $tree ]] || die "no source folder for $1"
  echo "$tree"
}

# --- build recipes (their text is part of the cache key) -----------------------------------

lib_cflags="-Os"

cmake_lib() { # source-dir build-dir [cmake options...]
  local src=$1 out=$2
  shift 2
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

build_zlib() {
  cp -a "$1/." "$2"
  cd "$2"
  CFLAGS="$lib_cflags" emconfigure ./configure --static --prefix="$prefix"
  emmake make -j"$jobs" libz.a
  emmake make install
}

build_libpng() {
  cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" -DSKIP_INSTALL_PROGRAMS=ON
  ninja -C "$2" -j"$jobs" install
}

# Freetype links our zlib: its bundled copy would clash with it at the game's link.
build_freetype() {
  cmake_lib "$1" "$2" -DFT_REQUIRE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  ninja -C "$2" -j"$jobs" install
}

# The game opens one store, reads and writes rows, checks and backs it up: no threads,
# extensions, JSON, tracing hooks or shared cache.
sqlite_flags=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_JSON
  -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK
  -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE
  -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_DEFAULT_MEMSTATUS=0
  -DSQLITE_DQS=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0)

build_sqlite3() {
  cd "$2"
  # The source package has no amalgamation: generate it with the host's tools.
  "$1/configure" --disable-tcl > configure.log
  make sqlite3.c sqlite3.h sqlite3ext.h > generate.log
  emcc "$lib_cflags" "${sqlite_flags[@]}" -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
  cp libsqlite3.a "$prefix/lib/"
  local ver
  ver=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' sqlite3.h)
  write_pc sqlite3 "SQL database engine" "$ver" "-lsqlite3" "-I\${includedir}"
}

build_pugixml() {
  cmake_lib "$1" "$2" -DPUGIXML_BUILD_TESTS=OFF
  ninja -C "$2" -j"$jobs" install
}

bullet_targets=(LinearMath BulletCollision BulletDynamics)

build_bullet() {
  cmake_lib "$1" "$2" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_EXTRA_LIBS=OFF
  ninja -C "$2" -j"$jobs" "${bullet_targets[@]}"
  # Its install step wants every library; copy the three the game links and their headers,
  # laid out as Debian's package does (include/bullet/...).
  local t lib
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/bullet"
  for t in "${bullet_targets[@]}"; do
    lib=$(find "$2/src/$t" -name "lib$t*.a" | head -n 1)
    [[ -n $lib ]] || die "bullet: lib$t.a was not built"
    cp "$lib" "$prefix/lib/lib$t.a"
    (cd "$1/src" && find "$t" -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  done
  cp "$1"/src/btBullet{Collision,Dynamics}Common.h "$prefix/include/bullet/"
  write_pc bullet "Bullet Continuous Collision Detection and Physics Library" \
    "${version[bullet]%%[-+]*}" "-lBulletDynamics -lBulletCollision -lLinearMath" \
    "-I\${includedir}/bullet -I\${includedir}"
}

build_libsdl2() {
  cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
  ninja -C "$2" -j"$jobs" install
}

# SDL2_ttf writes a pkg-config file only for its shared build.
build_libsdl2_ttf() {
  cmake_lib "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  ninja -C "$2" -j"$jobs" install
  write_pc SDL2_ttf "ttf library for Simple DirectMedia Layer" "${version[libsdl2-ttf]%%[-+]*}" \
    "-lSDL2_ttf" "-I\${includedir}/SDL2" "sdl2 freetype2 zlib"
}

write_pc() { # name description version libs cflags [requires]
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/$1.pc" << EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2
Version: $3
Requires: ${6:-}
Libs: -L\${libdir} $4
Cflags: $5
EOF
}

recipe() {
  local name=${1%1.6}
  echo "build_${name//-/_}"
}

recipes() {
  declare -f cmake_lib write_pc
  local s
  for s in "${sources[@]}"; do declare -f "$(recipe "$s")"; done
  echo "$lib_cflags ${sqlite_flags[*]} ${bullet_targets[*]}"
}

# --- main ----------------------------------------------------------------------------------

lock_cache() {
  mkdir -p "$cache"
  exec 9> "$cache/.lock"
  if ! flock -n 9; then
    say "waiting for another run on $cache"
    flock 9
  fi
}

if ((!print_only)); then
  ensure_tools
  ensure_source_lines
  lock_cache
fi
read_versions

key=$(
  for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done
  dpkg-query -W -f='${Version}\n' emscripten
  recipes
)
key=$(sha256sum <<< "$key" | cut -c1-12)
prefix="$cache/prefix-$key"

if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
((!print_only)) || die "the libraries are not built yet: run bash scripts/web-libs.sh"

start=$SECONDS
work="$cache/build-$key"
# Under the lock no other build runs: whatever build folder is left came from a failed one.
rm -rf "$prefix" "$cache"/build-*
mkdir -p "$prefix" "$work"
declare -A tree
for s in "${sources[@]}"; do tree[$s]=$(source_tree "$s"); done

# Runs one recipe with its output in a log; shows the log's end when it fails.
build() {
  local s=$1 out="$work/$1"
  mkdir -p "$out"
  say "building $s ${version[$s]}"
  if ! ("$(recipe "$s")" "${tree[$s]}" "$out" > "$out.log" 2>&1); then
    tail -n 40 "$out.log" >&2
    die "building $s failed; its full log: $out.log"
  fi
}
# Stops a background build with the tools it started.
stop_tree() {
  local child
  for child in $(pgrep -P "$1" || true); do stop_tree "$child"; done
  kill "$1" 2> /dev/null || true
}

# SDL2's configure runs hundreds of serial checks: let it overlap the other libraries.
build libsdl2 &
sdl_job=$!
trap 'stop_tree "$sdl_job"' EXIT
for s in zlib libpng1.6 freetype sqlite3 pugixml bullet; do build "$s"; done
wait "$sdl_job" || die "building libsdl2 failed"
trap - EXIT
build libsdl2-ttf

rm -rf "$work"
touch "$prefix/.complete"
say "built in $((SECONDS - start)) s"
echo "$prefix"
