#!/usr/bin/env bash
# Runs bubble-ark-bot over the shipped levels and checks the level targets on
# its levels.csv: the strong setting wins every level on every seed, and gets
# three stars on at least one seed of every level. The weak setting's win rate
# is printed with the per-story table. Mode "run" only checks that every run
# was played (the sanitizer build's smoke run).
# usage: check_level_targets.sh BOT OUTDIR ASSETS targets|run [bot options...]
set -uo pipefail
bot=$1 out=$2 assets=$3 mode=$4
shift 4
mkdir -p "$out"
if ! "$bot" --assets "$assets" --out "$out" --quiet --jobs 4 "$@"; then
  echo "bubble-ark-bot did not play every run (see above)"
  exit 1
fi
sed -n '1,12p' "$out/summary.txt"
[ "$mode" = run ] && exit 0

misses=$(awk -F, 'NR > 1 && $3 == "strong" {
    key = $1 " " $2
    if (!(key in runs)) order[++n] = key
    runs[key]++
    if ($5 == 1) wins[key]++
    if ($9 >= 3) three[key]++
  }
  END {
    for (i = 1; i <= n; ++i) {
      k = order[i]
      if (wins[k] + 0 < runs[k]) print "strong setting lost: " k " (won " wins[k] + 0 " of " runs[k] " seeds)"
      if (three[k] + 0 == 0) print "no three stars on any seed: " k
    }
  }' "$out/levels.csv")
if [ -n "$misses" ]; then
  echo "$misses"
  echo "$(echo "$misses" | wc -l) level target(s) missed; full report in $out"
  exit 1
fi
echo "every level won on every strong seed, three stars on at least one"
