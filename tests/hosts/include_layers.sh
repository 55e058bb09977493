#!/usr/bin/env bash
# Which folder may include which: hosts/* -> Classes -> engine, hosts/* -> engine,
# demos -> engine. The game includes nothing of the hosts, the desktop and
# headless hosts nothing of each other, the engine and the demos nothing of the
# game. Prints every include that breaks a layer and fails if there is one.
# Usage: include_layers.sh SOURCE_DIR
set -u
cd "$1" || exit 2
bad=0

# Quoted includes of the given files, as "file:line: include".
includes() { grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" 2>/dev/null; }

forbid() {  # forbid DESCRIPTION PATTERN FILES...
  local what=$1 pattern=$2; shift 2
  local hits
  hits=$(includes "$@" | grep -E "\"($pattern)" || true)
  if [ -n "$hits" ]; then
    echo "$what:"; echo "$hits"; bad=1
  fi
}

game_headers=$(cd Classes && ls *.h | sed 's/\./\\./g' | paste -sd'|')
hosts_dirs='hosts/|common/|headless/|desktop/|android/|web/'

forbid "the game includes a host" "$hosts_dirs|showcase/" Classes/*.h Classes/*.cpp
forbid "the headless host includes the desktop host" "desktop/" hosts/headless/*
forbid "the desktop host includes the headless host" "headless/" hosts/desktop/*
forbid "a demo includes the game or a host" "$hosts_dirs|($game_headers)\"" $(find demos -name '*.h' -o -name '*.cpp')
forbid "the engine includes the game or a host" "$hosts_dirs|showcase/|Classes/|($game_headers)\"" \
  $(find engine -name '*.h' -o -name '*.cpp')

[ $bad -eq 0 ] && echo "include layers: clean"
exit $bad
