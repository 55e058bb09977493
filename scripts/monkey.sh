#!/usr/bin/env bash
# The storm in every screen at full size, under AddressSanitizer and
# UndefinedBehaviorSanitizer: 100000 events per screen (logo, title with its
# reward board and exit confirmation, story and level selection, the game with
# its dialogs), then a shorter storm drawn into a real offscreen GL context.
#   scripts/monkey.sh [EVENTS] [--build DIR] [--gl-events N]
# CI runs the same test with a few thousand events per screen and no GL.
set -euo pipefail
cd "$(dirname "$0")/.."
EVENTS=100000; BUILD=build-asan; GL_EVENTS=2000
[ $# -gt 0 ] && [[ $1 != --* ]] && { EVENTS=$1; shift; }
while [ $# -gt 0 ]; do
  case $1 in
    --build) BUILD=$2; shift 2 ;;
    --gl-events) GL_EVENTS=$2; shift 2 ;;
    *) echo "usage: $0 [EVENTS] [--build DIR] [--gl-events N]"; exit 2 ;;
  esac
done
if [ ! -d "$BUILD" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DBA_SANITIZE=ON -DBA_WERROR=ON >/dev/null
fi
cmake --build "$BUILD" -j4 --target game_tests >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
run() {
  local started=$SECONDS
  "$BUILD/tests/game_tests" --gtest_filter='Monkey.AStormInEveryScreen*' 2>&1 | grep -v '^bubble-ark:' | grep -E 'monkey events|OK|FAILED|Failure|ERROR|runtime error' || true
  echo "  ($((SECONDS - started)) s)"
}
echo "storm without GL, $EVENTS events per screen:"
BA_MONKEY_EVENTS=$EVENTS run
if [ "$GL_EVENTS" -gt 0 ]; then
  echo "storm into an offscreen GL context, $GL_EVENTS events per screen:"
  BA_MONKEY_GL=1 BA_MONKEY_EVENTS=$GL_EVENTS run
fi
