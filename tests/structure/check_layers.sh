#!/usr/bin/env bash
# Keeps the layers honest at the include level, next to the linker's own check:
#   rules/   the standard library and TinyXML only
#   engine/  nothing of the game or the hosts (the rules' codecs at most)
#   Classes/ the engine, the rules and Box2D; never a host, GL, SDL or JNI
#   GL only in engine/render/, SDL only in the engine's SDL audio backend and the hosts
#   demos/   the engine alone
#   hosts/X  the shared host layer (hosts/common) and the layers below, not another host
# Usage: check_layers.sh SOURCE_DIR. Prints every offending include; exit 1 if any.
set -u
ROOT=${1:-.}
cd "$ROOT" || exit 2
violations=$(mktemp)
trap 'rm -f "$violations"' EXIT

# Where a quoted include resolves: next to the file, then the include roots the
# build gives its targets. Empty when it is not one of ours.
resolve() {
  local dir base
  dir=$(dirname "$1")
  for base in "$dir" . engine Classes rules hosts; do
    if [ -f "$base/$2" ]; then
      realpath --relative-to=. "$base/$2"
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

check_tree rules '^rules/' 'SDL|GL|EGL|box2d|sqlite|jni|stb|zlib|engine'
check_tree engine '^(engine|rules)/' 'SDL|box2d|sqlite|jni' '^engine/audio/SdlMixerBackend\.cpp$'
check_tree Classes '^(Classes|engine|rules)/' 'SDL|GL|EGL|jni'
check_tree demos '^(demos|engine)/' 'SDL|GL|EGL|box2d|jni'
# A host builds on the shared host layer, never on another host.
for host in headless desktop web android; do
  check_tree "hosts/$host" "^(hosts/($host|common)|Classes|engine|rules|demos)/" ''
done
# GL headers in the engine outside its renderer.
grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(GLES2|GLES3|EGL|GL)/' engine 2>/dev/null |
  grep -v '^engine/render/' >>"$violations"

if [ -s "$violations" ]; then
  sed 's/^/layer violation: /' "$violations"
  exit 1
fi
echo "layers: clean"
