#!/usr/bin/env bash
# Sourced by cor.sh and gui.sh: the Wine environment of the build's own
# prefix for one of the build's programs. cor_program_ready <script> <exe>
# [build target] fails with a hint when the program is not built yet, sets
# the prefix and starts Wine's daemons detached.
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
COR_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}"

cor_program_ready() {
  local script="$1" program="$2" target="${3:-}"
  if [ ! -f "$program" ]; then
    echo "$script: no $program; build it first with scripts/build.sh${target:+ $target}" >&2
    exit 1
  fi
  export WINEPREFIX="$COR_BUILD/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine's daemons keep the output streams of whoever starts them: started
  # detached here, `scripts/cor.sh list --json | jq` ends when cor does. They
  # stay a minute after the last program, so that commands in a row start fast.
  if wineserver -p60 </dev/null >/dev/null 2>&1; then
    wine wineboot </dev/null >/dev/null 2>&1
  fi
}
