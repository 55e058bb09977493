#!/usr/bin/env bash
# Compiles the JVM test of the Android host's JNI library and runs it under
# -Xcheck:jni: fails on a failed check and on any warning the JNI checker prints.
# Usage: run_jni_test.sh SOURCE_DIR LIBRARY_DIR ASSETS_DIR WORK_DIR [sanitized]
set -uo pipefail
src=$1 libdir=$2 assets=$3 work=$4 mode=${5:-}

# A library built with the address sanitizer would need its runtime preloaded
# into the JVM, whose own memory tricks the sanitizer reports: not run there.
if [ "$mode" = sanitized ]; then
  echo "jni test: sanitizer build; skipped"
  exit 77
fi

if ! command -v javac >/dev/null || ! command -v java >/dev/null; then
  echo "jni test: no javac/java here; skipped"
  exit 77
fi

rm -rf "$work/classes" && mkdir -p "$work/classes"
javac -Xlint:all -Werror -d "$work/classes" \
  "$src/hosts/android/java/com/lyt/game/BubbleNative.java" \
  "$src"/tests/android/java/com/lyt/game/*.java || { echo "jni test: javac failed"; exit 1; }

log="$work/jni_test.log"
java -Xcheck:jni -Djava.library.path="$libdir" -cp "$work/classes" com.lyt.game.JniHostTest "$assets" >"$log" 2>&1
rc=$?
# The engine's log is long: show the test's own lines and the checker's.
grep -E "FAILED|passed, .* failed|WARNING|FATAL|Exception" "$log"
if grep -q "WARNING" "$log"; then
  echo "jni test: -Xcheck:jni printed warnings (full log: $log)"
  exit 1
fi
[ $rc -eq 0 ] || echo "jni test: exit code $rc (full log: $log)"
exit $rc
