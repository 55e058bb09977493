#!/usr/bin/env bash
# Builds the device library from the Android CMake file itself
# (hosts/android/project/app/CMakeLists.txt) with the host compiler, __ANDROID__
# defined, against Debian's libraries and stand-ins for liblog and libandroid,
# linked with --no-undefined as the NDK links: the Android source list and its
# libraries cannot rot unseen. Then drives that library on a real EGL pbuffer
# GLES2 context through pause, resume and new surfaces (egl_surface_cycle.cpp).
# Usage: run_android_build_test.sh SOURCE_DIR WORK_DIR ASSETS_DIR [sanitized]
set -uo pipefail
src=$1 work=$2 assets=$3 mode=${4:-}
t="$src/tests/android"

# The sanitizer run builds the same sources already; this build has no sanitizer.
if [ "$mode" = sanitized ]; then
  echo "android build test: sanitizer build; skipped"
  exit 77
fi
if [ ! -f /usr/include/jni.h ] && [ ! -f /usr/lib/jvm/java-17-openjdk-amd64/include/jni.h ]; then
  echo "android build test: no jni.h here; skipped"
  exit 77
fi
jni=/usr/lib/jvm/java-17-openjdk-amd64/include
lib=/usr/lib/$(gcc -print-multiarch)

# The tree scripts/android-deps.sh makes for a device ABI, from Debian's files.
deps="$work/deps" abi=host
rm -rf "$deps" && mkdir -p "$deps/include/android" "$deps/lib/$abi"
ln -s /usr/include/box2d /usr/include/stb "$deps/include/"
for h in tinyxml.h tinystr.h sqlite3.h sqlite3ext.h png.h pngconf.h pnglibconf.h; do ln -s "/usr/include/$h" "$deps/include/"; done
for l in box2d tinyxml sqlite3 png stb; do ln -s "$lib/lib$l.so" "$deps/lib/$abi/"; done
cp "$t/standins/include/android/log.h" "$deps/include/android/"
gcc -shared -fPIC -I"$deps/include" -o "$deps/lib/$abi/liblog.so" "$t/standins/log.c" &&
  gcc -shared -fPIC -o "$deps/lib/$abi/libandroid.so" "$t/standins/android.c" ||
  { echo "android build test: the stand-ins did not build"; exit 1; }

flags="-D__ANDROID__ -I$jni -I$jni/linux -Werror -Wall"
cmake -S "$src/hosts/android/project/app" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DANDROID_ABI=$abi -DBA_ANDROID_DEPS="$deps" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="-Wl,--no-undefined" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; echo "android build test: configure failed"; exit 1; }
if ! cmake --build "$work/build" -j "${BA_ANDROID_BUILD_JOBS:-4}" >"$work/build.log" 2>&1; then
  grep -E "error|undefined reference" "$work/build.log" | head -40
  echo "android build test: the Android library did not build or link (full log: $work/build.log)"
  exit 1
fi
so="$work/build/libbubbleark.so"
echo "android build test: $so built and linked with --no-undefined"

g++ -std=c++17 -Wall -Werror -D__ANDROID__ -I"$src/hosts" -I"$src/Classes" -I"$src" \
  -o "$work/egl_surface_cycle" "$t/egl_surface_cycle.cpp" -L"$work/build" -lbubbleark -lEGL -lGLESv2 \
  -Wl,-rpath,"$work/build:$deps/lib/$abi" ||
  { echo "android build test: the EGL cycle test did not build"; exit 1; }
data="$work/data" && rm -rf "$data" && mkdir -p "$data"
# Mesa's EGL without a window system: a pbuffer on the software renderer.
EGL_PLATFORM=${EGL_PLATFORM:-surfaceless} "$work/egl_surface_cycle" "$assets" "$data" >"$work/egl.log" 2>&1
rc=$?
grep -E "^egl cycle|FAILED|passed, .* failed" "$work/egl.log"
[ $rc -eq 0 ] || [ $rc -eq 77 ] || echo "android build test: EGL cycle failed with $rc (full log: $work/egl.log)"
exit $rc
