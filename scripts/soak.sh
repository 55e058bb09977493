#!/usr/bin/env bash
# Long unattended play, two ways:
#
#   scripts/soak.sh bot [--short] [--seeds N] [--jobs N] [--build DIR] [--source DIR]
#                       [--assets DIR] [--out DIR]
#       The autoplay bot (bubble-ark-bot of the tree in --source, built into --build
#       with AddressSanitizer and UndefinedBehaviorSanitizer unless it is there
#       already) plays every level (or, with --short, two) for N seeds; a sanitizer
#       report, a failed run or a hang fails the soak, and so does a peak memory
#       over all 150 levels more than 10 % above that over the first 10.
#
#   scripts/soak.sh window SECONDS [--build DIR] [--assets DIR] [--out DIR]
#       The real executable in a window under a virtual X server, playing on its
#       own for SECONDS: it aims and fires every 3/4 s and taps the dialogs' next
#       and replay buttons now and then. Memory (resident set, from /proc) is
#       sampled every 30 s and the game logs its frame work every 3600 frames;
#       the summary compares the first ten minutes with the last.
#
# Output (summary, samples, logs) goes to --out (default build/soak-*/).
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

usage() { sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 1 ] || usage
MODE=$1; shift

# ---------------------------------------------------------------- window mode
window_input() {  # FRAMES -> input script on stdout
  awk -v frames="$1" -v seed=20261225 'BEGIN {
    srand(seed);
    for (f = 360; f < frames; f += 45) {
      x = 40 + rand() * 460; y = 450 + rand() * 450;
      printf "%d down %.1f %.1f\n%d up %.1f %.1f\n", f, x, y, f + 2, x, y;
      if (f % 360 == 0) {
        # next level (victory), then replay (victory and failure dialogs)
        printf "%d down 270 345\n%d up 270 345\n", f + 10, f + 12;
        printf "%d down 380 352\n%d up 380 352\n", f + 20, f + 22;
      }
    }
  }'
}

sample_proc() {  # PID -> "rss_kb hwm_kb cpu_ticks"
  local pid=$1 rss hwm cpu
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null)
  echo "${rss:-0} ${hwm:-0} ${cpu:-0}"
}

run_window() {
  local seconds=${1:-7200}; shift || true
  local build=build out="" assets=()
  while [ $# -gt 0 ]; do
    case $1 in
      --build) build=$2; shift 2 ;;
      --assets) assets=(--assets "$2"); shift 2 ;;
      --out) out=$2; shift 2 ;;
      *) usage ;;
    esac
  done
  out=${out:-$build/soak-window}
  local bin=$build/bubble-ark
  [ -x "$bin" ] || { echo "soak: no $bin (build it first)"; exit 2; }
  command -v Xvfb >/dev/null || { echo "soak: Xvfb is not installed"; exit 2; }
  mkdir -p "$out"; rm -rf "$out/data"; mkdir -p "$out/data"
  window_input $((seconds * 60 + 3600)) > "$out/input.txt"

  local xpid apid
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 1 100); do [ -s "$out/display" ] && break; sleep 0.1; done
  [ -s "$out/display" ] || { echo "soak: no Xvfb display"; kill "$xpid"; exit 2; }
  export DISPLAY=":$(tr -d '[:space:]' < "$out/display")"
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy

  BA_FRAME_STATS=3600 "$bin" "${assets[@]}" --scene game --story 1 --level 1 --data-dir "$out/data" \
    --input "$out/input.txt" > "$out/app.log" 2>&1 &
  apid=$!
  local start now elapsed
  start=$(date +%s)
  echo "# seconds rss_kb hwm_kb cpu_ticks" > "$out/samples.txt"
  while kill -0 "$apid" 2>/dev/null; do
    now=$(date +%s); elapsed=$((now - start))
    echo "$elapsed $(sample_proc "$apid")" >> "$out/samples.txt"
    [ "$elapsed" -ge "$seconds" ] && break
    sleep 30
  done
  local ended_early=0
  if kill -0 "$apid" 2>/dev/null; then
    kill -TERM "$apid"   # SDL turns it into a quit: the game saves on the way out
    for _ in $(seq 1 100); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$apid" 2>/dev/null
  else
    ended_early=1
  fi
  wait "$apid"; local rc=$?
  kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
  summarize_window "$out" "$ended_early" "$rc" | tee "$out/summary.txt"
}

summarize_window() {  # OUT ENDED_EARLY RC
  local out=$1
  awk -v early="$2" -v rc="$3" '
    BEGIN { k = 0; n = 0 }
    FNR == 1 { file++ }
    file == 1 && !/^#/ {
      t = $1; rss = $2; hwm = $3; cpu = $4
      if (t <= 600 && rss > 0) { firstRss = rss }
      if (rss > 0) { lastRss = rss; lastT = t; if (rss > maxRss) maxRss = rss; if (minRss == "" || (t >= 600 && rss < minRss)) minRss = rss }
      if (prevT != "" && t > prevT) { cpuRate[n++] = (cpu - prevCpu) / (t - prevT) }
      prevT = t; prevCpu = cpu
    }
    file == 2 && /frame work mean/ {
      for (i = 1; i <= NF; i++) if ($i == "mean") m = $(i + 1); else if ($i == "worst") w = $(i + 1)
      frames[k] = $0; means[k] = m + 0; worst[k] = w + 0; k++
    }
    END {
      printf "window soak: %d s of play (%.2f h), exit code %d%s\n", lastT, lastT / 3600, rc, early ? " (ended by itself early)" : ""
      printf "resident memory: %d KiB at <= 10 min, %d KiB at the end, peak %d KiB\n", firstRss, lastRss, maxRss
      if (firstRss > 0) printf "memory growth first 10 min -> end: %+.1f %%\n", (lastRss - firstRss) * 100.0 / firstRss
      if (k > 0) {
        a = 0; b = 0; na = 0; nb = 0; cut = (k < 10) ? 1 : 10
        for (i = 0; i < k; i++) { if (i < cut) { a += means[i]; na++ } if (i >= k - cut) { b += means[i]; nb++ } }
        printf "frame reports: %d (3600 frames each)\n", k
        printf "mean frame work: first %d reports %.3f ms, last %d reports %.3f ms\n", na, a / na, nb, b / nb
      }
      if (n > 1) printf "cpu: %.1f ticks/s in the first interval, %.1f in the last\n", cpuRate[1], cpuRate[n - 1]
    }' "$out/samples.txt" "$out/app.log"
}

# ---------------------------------------------------------------- bot mode
run_bot() {
  local short=0 seeds=10 jobs=4 build=build-soak-asan out="" src=$ROOT assets=${BA_ASSETS:-}
  while [ $# -gt 0 ]; do
    case $1 in
      --short) short=1; seeds=2; shift ;;
      --seeds) seeds=$2; shift 2 ;;
      --jobs) jobs=$2; shift 2 ;;
      --build) build=$2; shift 2 ;;
      --source) src=$2; shift 2 ;;
      --assets) assets=$2; shift 2 ;;
      --out) out=$2; shift 2 ;;
      *) usage ;;
    esac
  done
  out=${out:-$build/soak-bot}
  local bot=$build/bubble-ark-bot
  if [ ! -x "$bot" ]; then
    local extra=()
    [ -n "$assets" ] && extra=(-DBA_BUILD_CONTENT=OFF -DBA_ASSETS_OVERRIDE="$assets")
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBA_SANITIZE=ON -DBA_WERROR=ON "${extra[@]}" >/dev/null || exit 2
    cmake --build "$build" -j"$jobs" --target bubble-ark-bot >/dev/null || exit 2
  fi
  [ -x "$bot" ] || { echo "soak: no $bot"; exit 2; }
  command -v /usr/bin/time >/dev/null || { echo "soak: GNU time (/usr/bin/time) is not installed"; exit 2; }
  rm -rf "$out"; mkdir -p "$out"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$ROOT/tests/reliability/lsan_soak.supp"
  local aargs=()
  [ -n "$assets" ] && aargs=(--assets "$assets")

  # One bot run: its exit code, and GNU time's peak resident set (KiB) of the
  # largest of its processes (the bot plays each level in a process of its own).
  # A run over its time limit counts as a hang.
  bot_run() {  # NAME LIMIT ARGS...
    local name=$1 limit=$2; shift 2
    /usr/bin/time -f "%M" -o "$out/$name.rss" timeout "$limit" "$bot" "${aargs[@]}" "$@" \
      --quiet --out "$out/$name" > "$out/$name.log" 2>&1
    echo $? > "$out/$name.rc"
  }

  local started=$SECONDS
  if [ "$short" = 1 ]; then
    # CI: the first level and the last one, a few seeds each.
    bot_run s1-l1 900 --story 1 --level 1 --seeds "$seeds" --jobs 1
    bot_run s6-l25 900 --story 6 --level 25 --seeds 1 --jobs 1
  else
    # The first ten levels one by one, then all 150 in one run.
    for l in 1 2 3 4 5 6 7 8 9 10; do
      bot_run "first10-l$l" 3600 --story 1 --level "$l" --seeds "$seeds" --jobs 1 &
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    done
    wait
    bot_run all150 43200 --all --seeds "$seeds" --jobs "$jobs"
  fi
  summarize_bot "$out" "$seeds" "$short" "$((SECONDS - started))" | tee "$out/summary.txt"
  grep -q '^result: ok' "$out/summary.txt"
}

summarize_bot() {  # OUT SEEDS SHORT SECONDS
  local out=$1 fail=0 reports hangs peak10=0 peak150=0 rc rss n
  reports=$(cat "$out"/*.log | grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' || true)
  hangs=$(cat "$out"/*.rc | grep -c '^124$' || true)
  echo "bot soak: seeds $2, $4 s"
  for f in "$out"/*.rc; do
    n=$(basename "$f" .rc); rc=$(cat "$f"); rss=$(tail -n1 "$out/$n.rss" 2>/dev/null || echo 0)
    [ "$rc" = 0 ] || fail=1
    case $n in first10-*) [ "$rss" -gt "$peak10" ] && peak10=$rss ;; all150) peak150=$rss ;; esac
    echo "  $n: exit $rc, peak $rss KiB"
  done
  for f in "$out"/*/summary.txt; do [ -f "$f" ] && sed -n '4,/^all /s/^/  | /p' "$f"; done
  echo "  sanitizer reports: $reports, hangs: $hangs"
  if [ "$peak10" -gt 0 ] && [ "$peak150" -gt 0 ]; then
    echo "  peak memory: first 10 levels $peak10 KiB, all 150 $peak150 KiB ($(awk -v a="$peak10" -v b="$peak150" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }') %)"
    awk -v a="$peak10" -v b="$peak150" 'BEGIN { exit !(b > a * 1.10) }' && fail=1
  fi
  [ "$reports" = 0 ] && [ "$hangs" = 0 ] || fail=1
  [ "$fail" = 0 ] && echo "result: ok" || echo "result: FAILED"
}

case $MODE in
  window) run_window "$@" ;;
  bot) run_bot "$@" ;;
  *) usage ;;
esac
