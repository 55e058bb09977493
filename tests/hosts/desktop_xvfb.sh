#!/usr/bin/env bash
# Opens the real desktop window under a virtual X server, clicks and presses a
# key in it, checks that both reached the running scene, then closes the window
# as a window manager would and checks that the app went to the background first.
# Usage: desktop_xvfb.sh BUBBLE_ARK_BINARY X11_CLOSE_HELPER
set -u
BIN=$1
CLOSER=$2
source "$(dirname "$0")/xvfb_support.sh" ba-xvfb
startX 24
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Sanitizer builds: the session bus library's lifetime buffer is not a leak of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan_desktop.supp"

BA_LOG_TOUCHES=1 "$BIN" --scene showcase --no-audio --data-dir "$WORK/data" >"$WORK/app.log" 2>&1 &
APID=$!

# Wait for the first frame (a loaded machine running the sanitizer build is slow).
WID=""
for _ in $(seq 1 300); do
  if grep -q "desktop: first frame shown" "$WORK/app.log"; then
    WID=$(xdotool search --name "^Bubble Ark$" 2>/dev/null | head -n1)
    [ -n "$WID" ] && break
  fi
  if ! kill -0 "$APID" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$WID" ]; then
  echo "FAIL: the window did not open"; cat "$WORK/app.log"; exit 1
fi

# The window is 540 x 960 on this 1024-pixel-high screen, or shrunk to 90 %.
read -r W H < <(xdotool getwindowgeometry "$WID" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}')
echo "window $WID is ${W}x${H}"
# A quarter of the way down the window is y = 720 in the 960-high design space.
for attempt in 1 2 3; do
  xdotool mousemove --window "$WID" $((W / 2)) $((H / 4)) click 1
  for _ in $(seq 1 50); do grep -q "showcase touch ended" "$WORK/app.log" && break 2; sleep 0.1; done
  echo "no touch seen after click $attempt"
done
xdotool key --window "$WID" Escape
for _ in $(seq 1 50); do grep -q "showcase key back" "$WORK/app.log" && break; sleep 0.1; done

fail=0
expect() {
  if ! grep -q "$1" "$WORK/app.log"; then echo "FAIL: no log line matching '$1'"; fail=1; fi
}
expect "showcase touch began id=0 x=2[67][0-9] y=7[0-9][0-9]"
expect "showcase touch ended id=0"
expect "showcase key back"

"$CLOSER" "$WID"
for _ in $(seq 1 200); do kill -0 "$APID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APID" 2>/dev/null; then
  echo "FAIL: the app did not quit when its window was closed"; fail=1
else
  wait "$APID"; code=$?
  APID=""
  if [ "$code" -ne 0 ]; then echo "FAIL: exit code $code after closing the window"; fail=1; fi
fi
# Closing runs the trip to the background before the app ends.
last=$(grep -E "desktop: (entered background|will enter foreground)" "$WORK/app.log" | tail -n1)
case "$last" in *"entered background"*) ;; *) echo "FAIL: the app did not end in the background"; fail=1 ;; esac
echo "---- app log"; cat "$WORK/app.log"
[ "$fail" -eq 0 ] && echo "desktop window answered mouse and keys, closed cleanly"
exit $fail
