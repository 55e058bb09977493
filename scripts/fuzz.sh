#!/usr/bin/env bash
# Runs one libFuzzer target of tests/fuzz for a while, or replays it.
#   scripts/fuzz.sh TARGET SECONDS           fuzz TARGET for SECONDS
#   scripts/fuzz.sh --replay TARGET SECONDS  run every seed and kept finding once,
#                                            then fuzz SECONDS on a scratch copy (CI)
#   scripts/fuzz.sh --list                   the targets
# The fuzz build (clang 14, ASan, UBSan, libFuzzer) lives in build-fuzz, or in
# $BA_FUZZ_BUILD; it is configured and built when the target is missing.
# FUZZ_JOBS=N runs N workers side by side (default 1). Inputs that libFuzzer
# adds are kept in build-fuzz/fuzz-corpus/TARGET (the seeds stay as they are);
# a finding lands in build-fuzz/fuzz-findings/TARGET/ and the run fails: fix the
# fault and keep the input under tests/fuzz/regress/TARGET/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
FUZZ_DIR="$ROOT/tests/fuzz"
BUILD="${BA_FUZZ_BUILD:-$ROOT/build-fuzz}"
TARGETS=(level_asset level_decoded story_config level_config sprite_sheet particle settings user_db
         input_script level_source png font sound quads)

# The dictionary each target mutates with.
dict_for() {
  case "$1" in
    level_asset|level_decoded|story_config|level_config|settings) echo "$FUZZ_DIR/dict/xml.dict" ;;
    sprite_sheet|particle) echo "$FUZZ_DIR/dict/plist.dict" ;;
    png|font|sound) echo "" ;;
    *) echo "$FUZZ_DIR/dict/$1.dict" ;;
  esac
}

# The gameplay scene fills process-wide caches (sheets, textures, the scene
# registry) whose small per-input changes make libFuzzer run its leak check
# after nearly every input, a scan of the whole heap that cuts the rate from
# hundreds to tens of inputs a second. Those targets leave leaks to ASan's check
# at the end of the process instead, which still reports any memory the scene's
# tear-down loses.
extra_flags_for() {
  case "$1" in
    level_asset|level_decoded) echo "-detect_leaks=0" ;;
  esac
}

usage() {
  echo "usage: scripts/fuzz.sh [--replay] TARGET SECONDS | --list" >&2
  echo "targets: ${TARGETS[*]}" >&2
  exit 2
}

replay=0
case "${1:-}" in
  --list) printf '%s\n' "${TARGETS[@]}"; exit 0 ;;
  --replay) replay=1; shift ;;
esac
[ $# -eq 2 ] || usage
target="$1"
seconds="$2"
[[ " ${TARGETS[*]} " == *" $target "* ]] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

bin="$BUILD/fuzz/fuzz_$target"
if [ ! -x "$bin" ]; then
  assets="${BA_ASSETS_OVERRIDE:-$ROOT/build/assets}"
  [ -d "$assets" ] || { echo "fuzz.sh: no asset tree at $assets (build the game first or set BA_ASSETS_OVERRIDE)" >&2; exit 1; }
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBA_FUZZ=ON \
    -DBA_BUILD_TESTS=OFF -DBA_BUILD_CONTENT=OFF -DBA_WERROR=ON -DBA_ASSETS_OVERRIDE="$assets" >/dev/null
  cmake --build "$BUILD" -j4 --target "fuzz_$target"
fi

seeds="$FUZZ_DIR/corpus/$target"
regress="$FUZZ_DIR/regress/$target"
findings="$BUILD/fuzz-findings/$target"
mkdir -p "$findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
dict="$(dict_for "$target")"
# Inputs up to 1 MiB: a nesting that overflows a recursive parser's stack takes
# a few hundred kilobytes, and fonts, pictures and sounds are larger still.
common=(${dict:+-dict="$dict"} -artifact_prefix="$findings/" -rss_limit_mb=2048 -timeout=25
        -max_len=${FUZZ_MAX_LEN:-1048576} -print_final_stats=1 $(extra_flags_for "$target"))

if [ "$replay" = 1 ]; then
  inputs=("$seeds")
  [ -d "$regress" ] && inputs+=("$regress")
  # Every kept input once: a fault that comes back fails here.
  "$bin" "${common[@]}" -runs=0 "${inputs[@]}"
  if [ "$seconds" -gt 0 ]; then
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    "$bin" "${common[@]}" -max_total_time="$seconds" "$scratch" "${inputs[@]}"
  fi
  exit 0
fi

work="$BUILD/fuzz-corpus/$target"
mkdir -p "$work"
jobs="${FUZZ_JOBS:-1}"
inputs=("$work" "$seeds")
[ -d "$regress" ] && inputs+=("$regress")
if [ "$jobs" -gt 1 ]; then
  # Workers share the corpus directory; each one writes its own log.
  cd "$findings"
  exec "$bin" "${common[@]}" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" "${inputs[@]}"
fi
exec "$bin" "${common[@]}" -max_total_time="$seconds" "${inputs[@]}"
