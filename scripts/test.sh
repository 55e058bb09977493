#!/usr/bin/env bash
# Installs what is missing, builds everything (game, content, tools, tests),
# runs every test, plays the browser build in headless Chromium (BA_SKIP_WEB=1
# skips it), then runs the suite once more under ASan and UBSan, and last
# replays every fuzz target over its seeds and kept findings (clang 14 with
# libFuzzer) and fuzzes each for a few seconds. All builds treat compiler
# warnings as errors, so a new warning fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBA_WERROR=ON >/dev/null
cmake --build build -j"$JOBS"
(cd build && ctest --output-on-failure -j"$JOBS")

if [ "${BA_SKIP_WEB:-0}" != "1" ]; then
  # The browser build played in headless Chromium (tests/web); its libraries
  # are built once into build-web/deps and kept.
  JOBS="$JOBS" bash tests/web/run.sh
fi

if [ "${BA_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The sanitizer build reuses the content generated above instead of making it again.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBA_SANITIZE=ON -DBA_WERROR=ON -DBA_BUILD_CONTENT=OFF \
        -DBA_ASSETS_OVERRIDE="$(pwd)/build/assets" >/dev/null
  cmake --build build-asan -j"$JOBS"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     ctest --output-on-failure -j"$JOBS")
fi

if [ "${BA_SKIP_FUZZ:-0}" != "1" ]; then
  # The fuzz build also reuses the generated content; only the targets are built.
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBA_FUZZ=ON \
        -DBA_BUILD_TESTS=OFF -DBA_BUILD_CONTENT=OFF -DBA_WERROR=ON -DBA_ASSETS_OVERRIDE="$(pwd)/build/assets" >/dev/null
  cmake --build build-fuzz -j"$JOBS" --target fuzz_targets
  (cd build-fuzz && ctest --output-on-failure -j"$JOBS" -L fuzz)
fi
