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

# Runs java under the JNI checker; fails on a failed check and on any warning.
run_checked() {
  local log=$1
  shift
  java -Xcheck:jni -Djava.library.path="$libdir" "$@" >"$log" 2>&1
  local rc=$?
  # The engine's log is long: show the test's own lines and the checker's.
  grep -E "FAILED|passed, .* failed|WARNING|FATAL|Exception" "$log"
  if grep -q "WARNING" "$log"; then
    echo "jni test: -Xcheck:jni printed warnings (full log: $log)"
    return 1
  fi
  [ $rc -eq 0 ] || echo "jni test: exit code $rc (full log: $log)"
  return $rc
}

t="$src/tests/android"
rm -rf "$work/classes" "$work/app-classes" "$work/launcher" "$work/activity-classes" "$work/activity-files"
mkdir -p "$work/classes" "$work/app-classes" "$work/launcher" "$work/activity-classes" "$work/activity-files"
mapfile -t activity_sources < <(find "$t/stubs" "$src/hosts/android/java" "$t/activity" -name '*.java')
javac -Xlint:all -Werror -d "$work/classes" \
  "$src/hosts/android/java/com/lyt/game/BubbleNative.java" "$t"/java/com/lyt/game/*.java &&
  javac -Xlint:all -Werror -d "$work/app-classes" "$t/java/com/lyt/game/BubbleActivity.java" "$t"/probe/com/lyt/game/*.java &&
  javac -Xlint:all -Werror -d "$work/launcher" "$t/launcher/AppLoaderLauncher.java" &&
  javac -Xlint:all -Werror -d "$work/activity-classes" "${activity_sources[@]}" ||
  { echo "jni test: javac failed"; exit 1; }

# The whole game through libbubbleark.so.
run_checked "$work/jni_test.log" -cp "$work/classes" com.lyt.game.JniHostTest "$assets"
game_rc=$?
# The event sink from a native thread, the activity's class in an app class loader.
run_checked "$work/jni_thread_test.log" -cp "$work/launcher" AppLoaderLauncher "$work/app-classes" com.lyt.game.NativeThreadTest
thread_rc=$?
# The real activity and its Java host (sound, re-creation, exit) on the doubles.
run_checked "$work/jni_activity_test.log" -Dtest.assets="$assets" -Dtest.files="$work/activity-files" \
  -cp "$work/activity-classes" com.lyt.game.ActivityJniTest
activity_rc=$?
[ $game_rc -eq 0 ] && [ $thread_rc -eq 0 ] && [ $activity_rc -eq 0 ]
