#!/usr/bin/env bash
# Runs the build's corgui.exe under Wine in the build's own prefix, where
# scripts/main.sh --keep leaves its Steam sandbox, on the X display of
# $DISPLAY:
#   scripts/gui.sh
#   scripts/gui.sh path/to/hl1-some-maps.7z     installs it at once
# Build first (scripts/build.sh corgui, scripts/test.sh or scripts/main.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/program-env.sh"
if [ -z "${DISPLAY:-}" ]; then
  echo "gui.sh: no X display (\$DISPLAY is empty); for a virtual one: xvfb-run -a scripts/gui.sh" >&2
  exit 1
fi
cor_program_ready gui.sh "$COR_BUILD/cor/corgui.exe" corgui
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
