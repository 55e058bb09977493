#!/usr/bin/env bash
# Builds the browser version of the game and serves it on 127.0.0.1 for a
# person to play: open the address it prints in a browser.
#
#   bash scripts/web.sh [--build-only] [--port N]
#
# The page takes the headless run's options in its address, for example
#   http://127.0.0.1:8540/?scene=game&story=1&level=3&clock=1700000000&frames=120
# Environment: BA_WEB_ASSETS (default: build/assets, made by the native build),
# BA_WEB_BUILD (default: build-web), JOBS (default: 4).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PORT=8540
SERVE=1
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) SERVE=0 ;;
        --port) PORT=$2; shift ;;
        *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
JOBS=${JOBS:-4}
OUT=${BA_WEB_BUILD:-$ROOT/build-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if ! command -v emcmake >/dev/null || ! command -v dpkg-source >/dev/null; then
    bash scripts/install-deps.sh
fi

ASSETS=${BA_WEB_ASSETS:-$ROOT/build/assets}
if [ ! -d "$ASSETS" ]; then
    echo "web.sh: no assets in $ASSETS yet; building them natively"
    bash scripts/install-deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$JOBS" --target assets
fi

bash scripts/web-deps.sh "$OUT/deps"
emcmake cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DBA_WERROR=ON -DBA_BUILD_TESTS=OFF \
    -DBA_BUILD_CONTENT=OFF -DBA_ASSETS_OVERRIDE="$ASSETS" -DBA_WEB_DEPS="$OUT/deps/prefix" >/dev/null
cmake --build "$OUT" -j"$JOBS"
echo "web.sh: the page is in $OUT/web"

if [ "$SERVE" = 1 ]; then
    echo "web.sh: serving on http://127.0.0.1:$PORT/ (Ctrl-C stops)"
    exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$OUT/web"
fi
