#!/usr/bin/env bash
# The browser test as the test command runs it: builds the page (the web
# libraries are cached in build-web/deps, so a second run only relinks),
# installs the npm driver from the lock file, and plays the page in the
# system's Chromium against the native build's headless screenshot.
# Needs the native build (build/bubble-ark and build/assets) first.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
ASSETS=${BA_WEB_ASSETS:-$ROOT/build/assets}
NATIVE=${BA_NATIVE_BIN:-$ROOT/build/bubble-ark}
OUT=${BA_WEB_BUILD:-$ROOT/build-web}
for need in "$NATIVE" "$ASSETS"; do
    if [ ! -e "$need" ]; then
        echo "web test: $need is missing; build the native game first" >&2
        exit 1
    fi
done
BA_WEB_ASSETS="$ASSETS" bash scripts/web.sh --build-only
if [ ! -d tests/web/node_modules/playwright-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/web_test.js --web "$OUT/web" --native "$NATIVE" --assets "$ASSETS" --shots "$OUT/web-shots"
