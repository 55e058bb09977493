#!/usr/bin/env bash
# The level report: builds bubble-ark-bot and plays every shipped level (or the
# levels in LEVELS_DIR) over SEEDS seeds with the player model (its first-try
# curve is what difficulty.png shows first), the strong and the weak setting,
# writing build/level-report/{levels.csv,summary.txt,difficulty.png}; summary.txt
# says what each setting sees and holds. The CI level test plays fewer seeds;
# this is the long run to read before changing levels. CAMPAIGN=1 also plays
# the campaign (one player per seed through the 150 levels) into campaign.txt.
# STRONG_CAMPAIGN=1 plays it with the strong setting too, which keeps a real
# player's stock from level to level instead of one of each prop at every level,
# into strong-campaign/campaign.txt: its first-try wins per level over the seeds
# and the levels won at the first try on fewer than 19 of 20 of them.
# usage: scripts/level-report.sh [SEEDS] [LEVELS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-5}
levels=${2:-}
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBA_WERROR=ON >/dev/null
fi
cmake --build build -j4 --target bubble-ark-bot
args=(--all --seeds "$seeds" --setting all --jobs "${JOBS:-4}" --out build/level-report --quiet)
[ -n "$levels" ] && args+=(--levels-dir "$levels")
build/bubble-ark-bot "${args[@]}"
sed -n '1,26p' build/level-report/summary.txt
tail -n 3 build/level-report/summary.txt
# The campaigns play the shipped levels (LEVELS_DIR does not reach them).
files="build/level-report/summary.txt, levels.csv, difficulty.png"
if [ "${CAMPAIGN:-0}" = 1 ]; then
  build/bubble-ark-bot --campaign --seeds "$seeds" --jobs "${JOBS:-4}" --out build/level-report --quiet
  sed -n '/^Per level/q;p' build/level-report/campaign.txt
  files+=", campaign.txt, campaign.csv"
fi
if [ "${STRONG_CAMPAIGN:-0}" = 1 ]; then
  build/bubble-ark-bot --campaign --setting strong --seeds "$seeds" --jobs "${JOBS:-4}" \
    --out build/level-report/strong-campaign --quiet
  sed -n '/^Per story/q;p' build/level-report/strong-campaign/campaign.txt
  files+=", strong-campaign/campaign.txt"
fi
echo "report: $files"
