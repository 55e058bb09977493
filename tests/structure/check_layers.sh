#!/usr/bin/env bash
# Keeps the layers honest at the include level, next to the linker's own check:
#   base/    the codecs under every layer: the standard library and TinyXML only
#   rules/   base, the standard library and TinyXML
#   engine/  base; nothing of the rules, the game or the hosts
#   Classes/ the engine, the rules, base and Box2D; never a host, GL, SDL or JNI
#   GL only in engine/render/, SDL only in the engine's SDL audio backend, hosts/sdl
#   and the desktop and headless hosts
#   demos/   the engine alone
#   hosts/common  the layers below; no other host, no window system, browser or JNI
#   hosts/sdl     the SDL window with its GL context, over the engine alone
#   hosts/X  the shared host layer (hosts/common; hosts/sdl for the desktop and the
#            headless host) and the layers below, never another host
# Usage: check_layers.sh SOURCE_DIR. Prints every offending include; exit 1 if any.
set -u
ROOT=${1:-.}
cd "$ROOT" || exit 2
violations=$(mktemp)
trap 'rm -f "$violations"' EXIT

# Where a quoted include resolves: next to the file, then the include roots the
# build gives its targets. Empty when it is not one of ours.
# (realpath only for a path that climbs: starting a program per include is
# what the check's time goes on.)
resolve() {
  local dir=${1%/*} base
  for base in "$dir" . engine Classes rules base hosts; do
    if [ -f "$base/$2" ]; then
      case "$base/$2" in
        *../*) realpath --relative-to=. "$base/$2" ;;
        ./*) echo "$2" ;;
        *) echo "$base/$2" ;;
      esac
      return
    fi
  done
}

# check_tree DIR ALLOWED_OWN_REGEX FORBIDDEN_SYSTEM_REGEX [EXEMPT_FILE_REGEX]
check_tree() {
  local tree=$1 allowed=$2 forbidden=$3 exempt=${4:-^$}
  [ -d "$tree" ] || return 0
  while IFS= read -r -d '' f; do
    while IFS= read -r line; do
      inc=${line#*\"}
      inc=${inc%%\"*}
      target=$(resolve "$f" "$inc")
      if [ -n "$target" ] && ! [[ "$target" =~ $allowed ]]; then
        echo "$f includes $target" >>"$violations"
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f")
    if [ -n "$forbidden" ] && ! [[ "$f" =~ $exempt ]]; then
      grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($forbidden)" "$f" >>"$violations"
    fi
  done < <(find "$tree" \( -name '*.h' -o -name '*.cpp' \) -print0)
}

check_tree base '^base/' 'SDL|GL|EGL|box2d|sqlite|jni|stb|zlib|png|emscripten'
check_tree rules '^(rules|base)/' 'SDL|GL|EGL|box2d|sqlite|jni|stb|zlib|engine|emscripten'
check_tree engine '^(engine|base)/' 'SDL|box2d|sqlite|jni' '^engine/audio/SdlMixerBackend\.cpp$'
check_tree Classes '^(Classes|engine|rules|base)/' 'SDL|GL|EGL|jni|emscripten'
check_tree demos '^(demos|engine)/' 'SDL|GL|EGL|box2d|jni'
check_tree hosts/common '^(hosts/common|Classes|engine|rules|base)/' 'SDL|GL|EGL|jni|emscripten'
check_tree hosts/sdl '^(hosts/sdl|engine|base)/' ''
# A host builds on the shared host layer, never on another host; only the
# desktop and the headless host open an SDL window.
for host in headless desktop; do
  check_tree "hosts/$host" "^(hosts/($host|common|sdl)|Classes|engine|rules|base|demos)/" 'jni|emscripten'
done
for host in web android; do
  check_tree "hosts/$host" "^(hosts/($host|common)|Classes|engine|rules|base|demos)/" 'SDL'
done
# GL headers in the engine outside its renderer.
grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(GLES2|GLES3|EGL|GL)/' engine 2>/dev/null |
  grep -v '^engine/render/' >>"$violations"

if [ -s "$violations" ]; then
  sed 's/^/layer violation: /' "$violations"
  exit 1
fi
echo "layers: clean"
