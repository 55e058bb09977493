#!/usr/bin/env bash
# The layer check must catch what it is there for: on a copy of the real tree,
# each case adds one forbidden include to one file and the check has to fail
# naming it; the untouched copy has to pass.
# Usage: check_layers_selftest.sh SOURCE_DIR
set -u
SRC=$(realpath "${1:-.}")
CHECK="$SRC/tests/structure/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tree in base rules engine Classes demos hosts; do
  [ -d "$SRC/$tree" ] || continue
  (cd "$SRC" && find "$tree" \( -name "*.h" -o -name "*.cpp" \) -print0 | xargs -0 cp --parents -t "$work")
done

failures=0
if ! out=$(bash "$CHECK" "$work" 2>&1); then
  echo "FAIL: the untouched tree does not pass:"
  echo "$out"
  failures=1
fi

# FILE|LINE ADDED|TEXT THE CHECK MUST PRINT
cases=(
  'hosts/common/SceneRegistry.cpp|#include "desktop/DesktopHost.h"|hosts/common/SceneRegistry.cpp includes hosts/desktop/DesktopHost.h'
  'hosts/common/NativeEntry.cpp|#include "headless/HeadlessHost.h"|hosts/common/NativeEntry.cpp includes hosts/headless/HeadlessHost.h'
  'hosts/common/InputScript.cpp|#include "sdl/SdlGLContext.h"|hosts/common/InputScript.cpp includes hosts/sdl/SdlGLContext.h'
  'hosts/common/StateDump.cpp|#include <SDL.h>|hosts/common/StateDump.cpp:'
  'hosts/headless/HeadlessHost.cpp|#include "desktop/WindowPresenter.h"|hosts/headless/HeadlessHost.cpp includes hosts/desktop/WindowPresenter.h'
  'hosts/desktop/DesktopHost.cpp|#include "headless/HeadlessHost.h"|hosts/desktop/DesktopHost.cpp includes hosts/headless/HeadlessHost.h'
  'hosts/web/WebHost.cpp|#include "sdl/SdlGLContext.h"|hosts/web/WebHost.cpp includes hosts/sdl/SdlGLContext.h'
  'hosts/android/AndroidHost.cpp|#include "desktop/DesktopHost.h"|hosts/android/AndroidHost.cpp includes hosts/desktop/DesktopHost.h'
  'hosts/sdl/SdlGLContext.cpp|#include "common/NativeEntry.h"|hosts/sdl/SdlGLContext.cpp includes hosts/common/NativeEntry.h'
  'engine/Plist.cpp|#include "BoardRules.h"|engine/Plist.cpp includes rules/BoardRules.h'
  'base/Base64.cpp|#include "BoardRules.h"|base/Base64.cpp includes rules/BoardRules.h'
  'Classes/GameScene.cpp|#include "common/NativeEntry.h"|Classes/GameScene.cpp includes hosts/common/NativeEntry.h'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line expect <<<"$c"
  if [ ! -f "$work/$file" ]; then
    echo "FAIL: no $file in the tree to try \"$line\" on"
    failures=1
    continue
  fi
  cp "$work/$file" "$work/$file.orig"
  printf '%s\n' "$line" >>"$work/$file"
  out=$(bash "$CHECK" "$work" 2>&1)
  rc=$?
  mv "$work/$file.orig" "$work/$file"
  if [ "$rc" -ne 1 ] || ! grep -qF "layer violation: $expect" <<<"$out"; then
    echo "FAIL: $line in $file: exit $rc, wanted 1 and \"$expect\":"
    echo "$out"
    failures=1
  else
    echo "caught: $line in $file"
  fi
done
exit "$failures"
