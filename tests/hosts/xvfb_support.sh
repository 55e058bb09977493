# Sourced by the window tests under Xvfb: the tools they need (a test is skipped
# with code 77 without them), a work directory removed at exit with the X server
# and the app, and startX, which starts a virtual screen on a display Xvfb picks
# itself, so parallel runs never collide.
#   source xvfb_support.sh PREFIX     (WORK=/tmp/PREFIX-XXXXXX)
SKIP=77
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then echo "SKIP: $tool is not installed"; exit $SKIP; fi
done

WORK=$(mktemp -d "/tmp/$1-XXXXXX")
XPID=""; APID=""
cleanup() {
  [ -n "$APID" ] && kill "$APID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# startX DEPTH: a virtual screen of that depth (replacing one started before);
# exports DISPLAY, or skips the test when no server could be started.
startX() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "1280x1024x$1" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XPID=$!
  for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XPID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$WORK/display" ]; then echo "SKIP: no Xvfb display could be started"; cat "$WORK/xvfb.log"; exit $SKIP; fi
  export DISPLAY=":$(tr -d '[:space:]' < "$WORK/display")"
}
