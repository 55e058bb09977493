#!/usr/bin/env bash
# Compiles the Java host (hosts/android/java) against the Android test doubles
# (tests/android/stubs) and runs its logic test on the desktop JVM.
# Usage: run_host_logic_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1 work=$2

if ! command -v javac >/dev/null || ! command -v java >/dev/null; then
  echo "host logic test: no javac/java here; skipped"
  exit 77
fi

rm -rf "$work/host-classes" && mkdir -p "$work/host-classes"
mapfile -t sources < <(find "$src/tests/android/stubs" "$src/hosts/android/java" "$src/tests/android/host" -name '*.java')
javac -Xlint:all -Werror -d "$work/host-classes" "${sources[@]}" || { echo "host logic test: javac failed"; exit 1; }
exec java -cp "$work/host-classes" com.lyt.game.HostLogicTest
