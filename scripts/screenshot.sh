#!/usr/bin/env bash
# Makes the README's picture of corgui.exe from the build: the smoke test's
# Steam sandbox with a map pack installed through corgui's command line, on
# a virtual X server and a Wine desktop of its own:
#   scripts/screenshot.sh                 writes docs/corgui.png
#   scripts/screenshot.sh picture.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" corgui corgui_smoke
picture="$(realpath -m "${1:-$COR_ROOT/docs/corgui.png}")"
mkdir -p "$(dirname "$picture")"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
COR_SMOKE_DESKTOP=1000x740 "$COR_ROOT/tests/corgui-smoke.sh" "$COR_BUILD" "$COR_BUILD/bin/corgui_smoke.exe" \
  "$picture" >"$log" 2>&1 || true
if ! grep -q '\[  PASSED  \]' "$log" || [ ! -s "$picture" ]; then
  cat "$log" >&2
  echo "screenshot: corgui did not show the installation; no picture" >&2
  exit 1
fi
echo "screenshot: $picture"
