#!/usr/bin/env bash
# A clean build of the whole asset tree must give the same bytes as the tree the
# build already made: same sources, same pictures, sounds, levels and plists.
# usage: assets_rebuild_identical.sh SOURCE_DIR BUILT_ASSETS_DIR
set -euo pipefail
src="$1"
built="$2"
if [ ! -f "$built/game/Game.plist" ]; then
  echo "no generated asset tree at $built: nothing to compare"
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/ba-assets-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBA_BUILD_TESTS=OFF >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target assets -j"$(nproc)" >"$work/build.log" 2>&1 \
  || { tail -50 "$work/build.log"; exit 1; }
if diff -r -q "$built" "$work/build/assets"; then
  echo "rebuilt asset tree is byte-identical ($(find "$built" -type f | wc -l) files)"
else
  echo "the rebuilt asset tree differs from $built"
  exit 1
fi
