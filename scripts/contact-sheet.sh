#!/usr/bin/env bash
# A contact sheet of every screen and dialog at its busiest: the real game played headless
# with scripted touches and a pinned clock (title with the daily gift and with the exit
# question, the seventh gift day, story selection on a locked story, level selection with
# every level open and starred, the shop after a run of purchases and a refusal, play with a
# hint, a chain and a bomb prop mid-effect, pause), and the end-of-level dialogs as the
# dialog tests draw them (three stars, the longest numbers, failure).
#
#   bash scripts/contact-sheet.sh [OUT]      # OUT defaults to build/contact-sheet.png
#
# Needs a build with the game, the game tests and bubble-ark-contact.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=${1:-$ROOT/build/contact-sheet.png}
GAME="$ROOT/build/bubble-ark"
CONTACT="$ROOT/build/bubble-ark-contact"
TESTS="$ROOT/build/tests/game_tests"
for exe in "$GAME" "$CONTACT" "$TESTS"; do
  [ -x "$exe" ] || { echo "contact-sheet: $exe is missing; build first" >&2; exit 2; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
CLOCK=1700000000
shots=()

# run NAME FRAMES DATA_DIR [game options...]: one screenshot, kept for the sheet.
run() {
  local name=$1 frames=$2 data=$3
  shift 3
  "$GAME" --headless --no-audio --data-dir "$data" --clock "${CLOCK}" --frames "$frames" \
    --screenshot "$WORK/$name.png" "$@" >"$WORK/$name.log" 2>&1 ||
    echo "contact-sheet: $name ended with an error (see the log lines above it)" >&2
  shots+=(shot "$name" "$WORK/$name.png")
}
input() { printf '%b' "$2" >"$WORK/$1.in"; echo "$WORK/$1.in"; }
fresh() { rm -rf "$WORK/data-$1"; mkdir -p "$WORK/data-$1"; echo "$WORK/data-$1"; }

run title_daily_gift 120 "$(fresh a)" --scene title
run title_exit_question 480 "$(fresh b)" --scene title \
  --input "$(input exit '300 down 460 70\n303 up 460 70\n420 key back\n')"
# Six earlier days of gifts, then the seventh: every stamp on the board.
D=$(fresh c)
for day in 0 1 2 3 4 5; do
  CLOCK=$((1700000000 + day * 86400)) "$GAME" --headless --no-audio --data-dir "$D" \
    --clock $((1700000000 + day * 86400)) --frames 5 --scene title >/dev/null 2>&1 || true
done
CLOCK=$((1700000000 + 6 * 86400)) run title_gift_day7 120 "$D" --scene title
run story_locked 260 "$(fresh d)" --scene story \
  --input "$(input swipe '150 down 420 500\n153 move 340 500\n156 move 260 500\n159 move 180 500\n162 up 140 500\n')"
D=$(fresh e)
{
  echo '<?xml version="1.0" encoding="UTF-8" ?>'
  echo '<Levels>'
  for s in 1 2 3 4 5 6; do
    printf '<Story id="%d">' "$s"
    for l in $(seq 1 25); do printf '<item>%d</item>' $((l < 25 ? 3 : 0)); done
    echo '</Story>'
  done
  echo '</Levels>'
} >"$D/levelConfig.xml"
run level_all_open 120 "$D" --scene level --story 1
# Sight line, double score, four bombs: 199 coins left, and a fifth bomb is refused.
shop_in=""
f=60
for y in 217 143 661 661 661 661 661; do
  shop_in+="$f down 460 $y\n$((f + 2)) up 460 $y\n"
  f=$((f + 20))
done
run shop_purchases_and_refusal $((f + 20)) "$(fresh f)" --scene shop --input "$(input shop "$shop_in")"
run play_hint_desert1 640 "$(fresh g)" --scene game --story 2 --level 1
run play_chain_points 530 "$(fresh h)" --scene game --story 1 --level 1 \
  --input "$(input chain '400 down 320 40\n403 up 320 40\n440 down 200 700\n443 up 200 700\n')"
run play_bomb_prop 472 "$(fresh i)" --scene game --story 1 --level 1 \
  --input "$(input bomb '400 down 220 40\n403 up 220 40\n440 down 270 700\n443 up 270 700\n')"
run play_pause 360 "$(fresh j)" --scene game --story 1 --level 1 --input "$(input pause '300 key back\n')"

# The end-of-level dialogs, as the dialog tests draw them over real play.
(cd "$WORK" && "$TESTS" --gtest_filter='DialogScreenshots.*:NumberFit.VictoryDialog*' >"$WORK/tests.log" 2>&1) ||
  echo "contact-sheet: the dialog pictures' tests failed (see $WORK/tests.log)" >&2
for f in victory_3_stars victory_bursts failure pause; do
  shots+=(shot "dialog_$f" "$WORK/dialog_screens/$f.png")
done
shots+=(shot dialog_victory_longest_numbers "$WORK/number_fit_victory_numbers.png")

mkdir -p "$(dirname "$OUT")"
"$CONTACT" --grid 4 --out "$OUT" --title "Bubble Ark: every screen at its busiest (half size)" scale 0.5 "${shots[@]}"
echo "contact-sheet: $OUT"
