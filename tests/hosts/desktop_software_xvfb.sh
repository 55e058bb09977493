#!/usr/bin/env bash
# The desktop window drawn by the software renderer, under virtual X servers:
# "auto" chooses it where GL would be llvmpipe, the GL driver never enters the
# playing process, the probe's answer is kept for the next start, the window
# shows a whole picture after a resize, a re-created surface (F5) and being
# hidden and shown again, a 16-bit screen gets converted pictures, and an
# explicit choice wins over "auto".
# Usage: desktop_software_xvfb.sh BUBBLE_ARK_BINARY X11_CLOSE_HELPER X11_PICTURE_HELPER
set -u
BIN=$1
CLOSER=$2
PICTURE=$3
source "$(dirname "$0")/xvfb_support.sh" ba-soft-xvfb
unset SDL_VIDEODRIVER BA_RENDERER
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan_desktop.supp"
fail=0
failed() { echo "FAIL: $*"; fail=1; }

# startApp LOG ARGS...: runs the game and waits for its first frame; sets WID.
startApp() {
  local log=$1; shift
  "$BIN" --scene title --no-audio --data-dir "$WORK/data" "$@" >"$log" 2>&1 &
  APID=$!
  WID=""
  for _ in $(seq 1 300); do
    if grep -q "desktop: first frame shown" "$log"; then
      WID=$(xdotool search --name "^Bubble Ark$" 2>/dev/null | head -n1)
      [ -n "$WID" ] && break
    fi
    kill -0 "$APID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$WID" ]; then echo "FAIL: the window did not open"; cat "$log"; exit 1; fi
}

stopApp() {
  "$CLOSER" "$WID"
  for _ in $(seq 1 200); do kill -0 "$APID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$APID" 2>/dev/null; then failed "the app did not quit"; kill "$APID"; fi
  wait "$APID" 2>/dev/null
  APID=""
}

# expectPicture WHAT [SIZE]: the window shows a whole picture (of SIZE).
expectPicture() {
  sleep 0.7
  local shot
  shot=$("$PICTURE" "$WID")
  echo "$1: $shot"
  local size lit
  read -r size _ lit <<<"$shot"
  if [ -n "${2:-}" ] && [ "$size" != "$2" ]; then failed "$1: the window is $size, not $2"; fi
  awk -v l="$lit" 'BEGIN { exit !(l >= 0.98) }' || failed "$1: only $lit of the window is drawn"
}

expectLog() { grep -q "$2" "$1" || failed "no log line matching '$2' in $(basename "$1")"; }

startX 24
startApp "$WORK/first.log"
expectLog "$WORK/first.log" "drawing with the software renderer: GL would be .*a software rasteriser (probed now)"
maps=$(grep -E "libLLVM|swrast|libgallium|_dri\.so|libGLX_mesa|libEGL_mesa" "/proc/$APID/maps" | awk '{print $6}' | sort -u)
[ -z "$maps" ] || failed "the GL driver is loaded in the playing process: $maps"
expectPicture "first frame"
xdotool windowsize "$WID" 400 500
expectPicture "resized" 400x500
xdotool key --window "$WID" F5
expectPicture "after F5"
expectLog "$WORK/first.log" "re-creating the window surface; the picture is kept"
xdotool windowunmap "$WID"; sleep 0.3; xdotool windowmap "$WID"
expectPicture "hidden and shown again"
stopApp

startApp "$WORK/second.log"
expectLog "$WORK/second.log" "drawing with the software renderer: .*(as probed before)"
stopApp

startApp "$WORK/gl.log" --renderer gl
expectLog "$WORK/gl.log" "drawing with GL: asked for by --renderer"
expectPicture "GL asked for"
stopApp

startX 16
BA_RENDERER=software startApp "$WORK/deep16.log"
expectLog "$WORK/deep16.log" "drawing with the software renderer: asked for by BA_RENDERER"
expectLog "$WORK/deep16.log" "the window surface is SDL_PIXELFORMAT_RGB565; changed rectangles are converted"
expectPicture "16-bit screen"
stopApp

if [ "$fail" -ne 0 ]; then for f in "$WORK"/*.log; do echo "---- $f"; cat "$f"; done; fi
[ "$fail" -eq 0 ] && echo "software window: chosen, GL-free, kept its picture, converted for 16 bits"
exit $fail
