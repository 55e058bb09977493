#!/usr/bin/env bash
# Kills the real executable with SIGKILL while it saves, N times (default 1000),
# and checks every saved file after each kill (tests/reliability/kill_harness.cpp:
# at random moments and right after the log lines that start a save); then kills
# it deterministically inside every save, at each rename, fsync, fdatasync and
# write of a saved file, N times again (tests/reliability/kill_inject.cpp, by
# strace's syscall injection), restarting the game after each kill.
#   scripts/kill-harness.sh [KILLS] [--build DIR] [--assets DIR] [--seed S]
# The summary line gives runs, kills and damaged or set-back files; CI runs a
# short version as the CTest case kill_harness_short.
set -euo pipefail
cd "$(dirname "$0")/.."
KILLS=1000; BUILD=build; ASSETS=""; SEED=1
[ $# -gt 0 ] && [[ $1 != --* ]] && { KILLS=$1; shift; }
while [ $# -gt 0 ]; do
  case $1 in
    --build) BUILD=$2; shift 2 ;;
    --assets) ASSETS=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    *) echo "usage: $0 [KILLS] [--build DIR] [--assets DIR] [--seed S]"; exit 2 ;;
  esac
done
ASSETS=${ASSETS:-$BUILD/assets}
cmake --build "$BUILD" -j4 --target kill_harness kill_inject bubble-ark >/dev/null
WORK=$(mktemp -d /tmp/ba-kill-XXXXXX)
# The executable is copied so that a rebuild during the run cannot change it.
cp "$BUILD/bubble-ark" "$WORK/bubble-ark"
"$BUILD/tests/kill_harness" --exe "$WORK/bubble-ark" --assets "$ASSETS" \
  --fixture tests/fixtures/levels/flow_win.xml --kills "$KILLS" --seed "$SEED" --work "$WORK"
"$BUILD/tests/kill_inject" --exe "$WORK/bubble-ark" --assets "$ASSETS" \
  --fixture tests/fixtures/levels/flow_win.xml --kills "$KILLS" --jobs "${KILL_JOBS:-4}" --work "$WORK/inject"
echo "files of damaged runs (if any) are kept in $WORK"
