#!/usr/bin/env bash
# Builds the libraries the browser build links (Box2D, TinyXML, SQLite, zlib,
# stb) for WebAssembly from Debian's own source packages, at the versions the
# desktop build links, into build-web/deps/. Debian ships no web build of them.
#
# The sources come through apt-get with a private sources list and a private
# state directory, so the machine's apt configuration stays as it is. A finished
# library is kept; a second call costs a second.
#
#   scripts/web-deps.sh [DEPS_DIR]      (default: build-web/deps)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DEPS=${1:-$ROOT/build-web/deps}
mkdir -p "$DEPS"
DEPS=$(cd "$DEPS" && pwd)
PREFIX=$DEPS/prefix
SRC=$DEPS/src
APT=$DEPS/apt
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=${JOBS:-4}
CFLAGS_WEB="-O2"

log() { echo "web-deps: $*" >&2; }

# fetch_source: Debian's source of each library, at the desktop build's version.
# shellcheck source=scripts/debian-sources.sh
source "$ROOT/scripts/debian-sources.sh"

# Compiles C or C++ files into one static library in $PREFIX/lib.
archive() {
    local lib=$1 compiler=$2 flags=$3
    shift 3
    local obj=$DEPS/obj/$lib
    rm -rf "$obj"
    mkdir -p "$obj" "$PREFIX/lib"
    local objs=() f o
    for f in "$@"; do
        o=$obj/$(basename "${f%.*}").o
        # shellcheck disable=SC2086
        $compiler $CFLAGS_WEB $flags -c "$f" -o "$o" &
        objs+=("$o")
        if [ "$(jobs -r | wc -l)" -ge "$JOBS" ]; then wait -n; fi
    done
    wait
    rm -f "$PREFIX/lib/lib$lib.a"
    emar rcs "$PREFIX/lib/lib$lib.a" "${objs[@]}"
}

build_zlib() {
    [ -f "$PREFIX/lib/libz.a" ] && return
    local dir
    dir=$(fetch_source zlib)
    log "building zlib"
    local files=()
    for f in adler32 crc32 inffast inflate inftrees zutil uncompr compress deflate trees; do
        files+=("$dir/$f.c")
    done
    archive z emcc "-I$dir" "${files[@]}"
    mkdir -p "$PREFIX/include"
    cp "$dir/zlib.h" "$dir/zconf.h" "$PREFIX/include/"
}

build_tinyxml() {
    [ -f "$PREFIX/lib/libtinyxml.a" ] && return
    local dir
    dir=$(fetch_source tinyxml)
    log "building tinyxml"
    # The desktop build uses TinyXML without its STL flavour.
    archive tinyxml em++ "-I$dir -DTIXML_USE_STL=0" \
        "$dir/tinyxml.cpp" "$dir/tinyxmlerror.cpp" "$dir/tinyxmlparser.cpp" "$dir/tinystr.cpp"
    mkdir -p "$PREFIX/include"
    cp "$dir/tinyxml.h" "$dir/tinystr.h" "$PREFIX/include/"
}

build_box2d() {
    [ -f "$PREFIX/lib/libbox2d.a" ] && return
    local dir
    dir=$(fetch_source box2d)
    log "building box2d"
    mapfile -t files < <(find "$dir/src" -name '*.cpp' | sort)
    archive box2d em++ "-std=c++17 -I$dir/include -I$dir/src" "${files[@]}"
    mkdir -p "$PREFIX/include"
    rm -rf "$PREFIX/include/box2d"
    cp -r "$dir/include/box2d" "$PREFIX/include/"
}

# Debian ships SQLite's full source tree; its build makes the one-file
# amalgamation (with the host's compiler and tclsh), which emcc then compiles.
build_sqlite() {
    [ -f "$PREFIX/lib/libsqlite3.a" ] && return
    local dir
    dir=$(fetch_source sqlite3)
    log "building sqlite3"
    local amal=$DEPS/obj/sqlite-amalgamation
    if [ ! -f "$amal/sqlite3.c" ]; then
        rm -rf "$amal"
        mkdir -p "$amal"
        (cd "$amal" && "$dir/configure" --disable-tcl >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null)
    fi
    # One thread, no extensions to load: the page has neither.
    archive sqlite3 emcc "-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" \
        "$amal/sqlite3.c"
    mkdir -p "$PREFIX/include"
    cp "$amal/sqlite3.h" "$PREFIX/include/"
}

# stb is headers only; the desktop links Debian's compiled image reader, image
# writer and font rasteriser, the browser gets the same three from the same headers.
build_stb() {
    [ -f "$PREFIX/lib/libstb.a" ] && return
    local dir
    dir=$(fetch_source libstb)
    log "building stb"
    mkdir -p "$PREFIX/include/stb" "$DEPS/obj"
    cp "$dir/stb_image.h" "$dir/stb_image_write.h" "$dir/stb_truetype.h" "$PREFIX/include/stb/"
    cat > "$DEPS/obj/stb_impl.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_image.h"
#include "stb_image_write.h"
#include "stb_truetype.h"
EOF
    archive stb emcc "-I$PREFIX/include/stb" "$DEPS/obj/stb_impl.c"
}

command -v emcc >/dev/null || { echo "web-deps: emcc not found; run scripts/install-deps.sh" >&2; exit 1; }
build_zlib
build_tinyxml
build_box2d
build_sqlite
build_stb
log "libraries ready in $PREFIX"
