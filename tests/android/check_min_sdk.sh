#!/usr/bin/env bash
# Every Android and Java library member the Java host uses must exist on the
# app's minSdk (hosts/android/project/app/build.gradle): the host is compiled
# against the Android doubles, and each class, method and field its class files
# refer to (inherited ones under the Android class they come from) is looked up
# in api-levels.txt. A member the table does not know fails too: add it with
# the API level the Android reference gives for it.
# Usage: check_min_sdk.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1 work=$2
t="$src/tests/android"
if ! command -v javac >/dev/null || ! command -v javap >/dev/null; then
  echo "min sdk check: no javac/javap here; skipped"
  exit 77
fi
min=$(sed -nE 's/^[[:space:]]*minSdk[[:space:]]+([0-9]+).*/\1/p' "$src/hosts/android/project/app/build.gradle" | head -1)
[ -n "$min" ] || { echo "min sdk check: no minSdk in build.gradle"; exit 1; }

rm -rf "$work" && mkdir -p "$work/classes"
mapfile -t sources < <(find "$t/stubs" "$src/hosts/android/java" -name '*.java')
javac --release 11 -d "$work/classes" "${sources[@]}" || { echo "min sdk check: javac failed"; exit 1; }
mapfile -t own < <(cd "$work/classes" && find com -name '*.class' | sed 's/\.class$//' | sort)

# Per own class: its superclass, the members it declares, and what it refers to.
: >"$work/supers" && : >"$work/declared" && : >"$work/refs"
for c in "${own[@]}"; do
  javap -v -p "$work/classes/$c.class" >"$work/javap.txt"
  sed -nE "s#^ *super_class: .*// (.*)#$c \1#p" "$work/javap.txt" >>"$work/supers"
  javap -p "$work/classes/$c.class" | sed -nE 's/.* ([A-Za-z0-9_$<>]+)\(.*/\1/p; s/.* ([A-Za-z0-9_$]+);$/\1/p' |
    sed "s#^#$c.#" >>"$work/declared"
  grep -E "= (Class|Methodref|InterfaceMethodref|Fieldref) " "$work/javap.txt" | sed -E 's#.*// ##; s/:.*//; s/"//g' |
    grep -v '^\[' >>"$work/refs"
  # Constructors of our classes appear as the class name in javap -p; record <init>.
  echo "$c.<init>" >>"$work/declared"
done

awk -v min="$min" -v table="$t/api-levels.txt" -v supers="$work/supers" -v declared="$work/declared" '
  BEGIN {
    while ((getline line < table) > 0) {
      sub(/#.*/, "", line)
      if (split(line, f, " ") >= 2) level[f[1]] = f[2] + 0
    }
    while ((getline line < supers) > 0) { split(line, f, " "); super[f[1]] = f[2] }
    while ((getline line < declared) > 0) own[line] = 1
    bad = 0
  }
  # An own class refers to a member it inherits: name it by the Android class above.
  function resolve(ref,   cls, member, dot) {
    dot = index(ref, ".")
    if (dot == 0) return ref ~ /^com\/lyt\// ? "" : ref
    cls = substr(ref, 1, dot - 1); member = substr(ref, dot + 1)
    while (cls ~ /^com\/lyt\//) {
      if ((cls "." member) in own || !(cls in super)) return ""
      cls = super[cls]
    }
    return cls "." member
  }
  {
    name = resolve($0)
    if (name == "" || seen[name]++) next
    if (!(name in level)) { print "min sdk check: " name " is not in api-levels.txt"; bad = 1; next }
    if (level[name] > min) { print "min sdk check: " name " needs API " level[name] ", minSdk is " min; bad = 1 }
    ++checked
  }
  END {
    if (!bad) print "min sdk check: " checked " classes and members, all on API " min " or older"
    exit bad
  }' "$work/refs"
