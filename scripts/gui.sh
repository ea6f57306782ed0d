#!/usr/bin/env bash
# Runs the build's corgui.exe under Wine in the build's own prefix, where
# scripts/main.sh --keep leaves its Steam sandbox, on the X display of
# $DISPLAY:
#   scripts/gui.sh
#   scripts/gui.sh path/to/hl1-some-maps.7z     installs it at once
# Build first (scripts/build.sh corgui, scripts/test.sh or scripts/main.sh).
set -euo pipefail
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
COR_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}"
if [ ! -f "$COR_BUILD/cor/corgui.exe" ]; then
  echo "gui.sh: no $COR_BUILD/cor/corgui.exe; build it first with scripts/build.sh corgui" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "gui.sh: no X display (\$DISPLAY is empty); for a virtual one: xvfb-run -a scripts/gui.sh" >&2
  exit 1
fi
export WINEPREFIX="$COR_BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's daemons keep the output streams of whoever starts them: started detached.
if wineserver -p60 </dev/null >/dev/null 2>&1; then
  wine wineboot </dev/null >/dev/null 2>&1
fi
# A Linux path of an archive becomes the drive path Windows programs read.
arguments=()
for argument in "$@"; do
  if [ -e "$argument" ]; then
    arguments+=("$(winepath -w "$argument")")
  else
    arguments+=("$argument")
  fi
done
exec wine "$COR_BUILD/cor/corgui.exe" "${arguments[@]}"
