#!/usr/bin/env bash
# Side by side with a peer: Bubble Ark's level 1 and Debian's frozen-bubble
# (level 1, no sound) each run in a virtual X server of its own for the same
# time, idle, after the same start-up allowance. Prints the CPU seconds each
# program and its X server spent in that time, each program's peak memory
# (VmHWM), and the ratios. The peer is installed from Debian when missing and
# is only ever run, as a black box. Bubble Ark runs once with the renderer a
# player gets by default ("auto", named in the output) and once more with each
# renderer of --renderer (default gl and software), side by side.
# Usage: compare-peer.sh [BUBBLE_ARK_BINARY] [SECONDS] [--renderer "auto gl software"]
#   (defaults: build/bubble-ark, 20, auto gl software)
set -u
cd "$(dirname "$0")/.."
RENDERERS="auto gl software"
ARGS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --renderer) RENDERERS=$2; shift ;;
    *) ARGS+=("$1") ;;
  esac
  shift
done
BIN=${ARGS[0]:-build/bubble-ark}
SECONDS_MEASURED=${ARGS[1]:-20}
WARMUP=6   # the level's start sequence and the peer's own start are not measured
PEER=/usr/games/frozen-bubble

need_packages=()
command -v Xvfb >/dev/null || need_packages+=(xvfb)
[ -x "$PEER" ] || need_packages+=(frozen-bubble)
if [ ${#need_packages[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "compare-peer: installing ${need_packages[*]} from Debian"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${need_packages[@]}" || exit 1
fi
if [ ! -x "$BIN" ]; then echo "compare-peer: no executable $BIN (build first)"; exit 2; fi

WORK=$(mktemp -d /tmp/ba-peer-XXXXXX)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# CPU seconds (user + system, every thread) of a process so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.3f", ($12 + $13) / hz }' "/proc/$1/stat" 2>/dev/null || echo 0
}
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
peak_mib() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo 0; }

# run NAME COMMAND...: prints "NAME cpu_program cpu_x peak_mib"
run() {
  local name=$1; shift
  local dir="$WORK/$name"; mkdir -p "$dir/home"
  # A screen tall enough for a 540 x 960 window at its full size.
  Xvfb -displayfd 3 -screen 0 1280x1200x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  local xpid=$!; PIDS+=("$xpid")
  for _ in $(seq 1 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  if [ ! -s "$dir/display" ]; then echo "compare-peer: Xvfb did not start" >&2; return 1; fi
  DISPLAY=":$(tr -d '[:space:]' < "$dir/display")" HOME="$dir/home" SDL_AUDIODRIVER=dummy \
    "$@" >"$dir/app.log" 2>&1 &
  local pid=$!; PIDS+=("$pid")
  sleep "$WARMUP"
  if ! kill -0 "$pid" 2>/dev/null; then echo "compare-peer: $name ended early:" >&2; tail -5 "$dir/app.log" >&2; return 1; fi
  local p0 x0 p1 x1
  p0=$(cpu_seconds "$pid"); x0=$(cpu_seconds "$xpid")
  sleep "$SECONDS_MEASURED"
  p1=$(cpu_seconds "$pid"); x1=$(cpu_seconds "$xpid")
  local peak; peak=$(peak_mib "$pid")
  kill "$pid" "$xpid" 2>/dev/null
  echo "$name $(calc "$p1 - $p0") $(calc "$x1 - $x0") $peak"
}

peer=$(run frozen-bubble "$PEER" --no-sound --no-fullscreen --level 1) || exit 1
read -r _ pp px pm <<<"$peer"
pt=$(calc "$pp + $px")
rows=()
for r in $RENDERERS; do
  # "auto" passes no option: the choice a player's first start makes.
  flag=(); [ "$r" != auto ] && flag=(--renderer "$r")
  ours=$(run "bubble-ark-$r" env -u BA_RENDERER "$BIN" --scene game --story 1 --level 1 --no-audio --data-dir "$WORK/data-$r" "${flag[@]}") || exit 1
  chosen=$(grep -o "drawing with [^:]*" "$WORK/bubble-ark-$r/app.log" | head -n1 | sed 's/drawing with //; s/the software renderer/software/')
  rows+=("$r ($chosen) $ours")
done

printf "compare-peer: %d s idle in level 1 under Xvfb, after %d s of start-up\n" "$SECONDS_MEASURED" "$WARMUP"
printf "%-28s %8s %8s %8s %10s %10s %10s\n" "program" "CPU s" "X CPU s" "total" "peak MiB" "CPU ratio" "mem ratio"
ratio() { awk "BEGIN { if ($2 > 0) printf \"%.2f\", $1 / $2; else print \"n/a\" }"; }
for row in "${rows[@]}"; do
  read -r r chosen _ op ox om <<<"$row"
  ot=$(calc "$op + $ox")
  printf "%-28s %8.2f %8.2f %8.2f %10.1f %10s %10s\n" "bubble-ark $r $chosen" "$op" "$ox" "$ot" "$om" \
    "$(ratio "$ot" "$pt")" "$(ratio "$om" "$pm")"
done
printf "%-28s %8.2f %8.2f %8.2f %10.1f\n" frozen-bubble "$pp" "$px" "$pt" "$pm"
echo "ratios are bubble-ark / frozen-bubble: CPU with each one's X server, peak memory"
