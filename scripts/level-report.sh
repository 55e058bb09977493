#!/usr/bin/env bash
# The level report: builds bubble-ark-bot and plays every shipped level (or the
# levels in LEVELS_DIR) with both settings over SEEDS seeds, writing
# build/level-report/{levels.csv,summary.txt,difficulty.png}. The CI level test
# plays fewer seeds; this is the long run to read before changing levels.
# usage: scripts/level-report.sh [SEEDS] [LEVELS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-5}
levels=${2:-}
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBA_WERROR=ON >/dev/null
fi
cmake --build build -j4 --target bubble-ark-bot
args=(--all --seeds "$seeds" --setting both --jobs "${JOBS:-4}" --out build/level-report --quiet)
[ -n "$levels" ] && args+=(--levels-dir "$levels")
build/bubble-ark-bot "${args[@]}"
sed -n '1,14p' build/level-report/summary.txt
tail -n 3 build/level-report/summary.txt
echo "report: build/level-report/summary.txt, levels.csv, difficulty.png"
