#!/usr/bin/env bash
# Makes the README's pictures of corgui.exe from the build: the smoke test's
# Steam sandbox with a map pack installed through corgui's command line, on
# a virtual X server and a Wine desktop of its own, which draws the frame
# (the machine has no window manager); beside it the password and game
# questions and a running install with its queue, as the smoke test met them:
#   scripts/screenshot.sh                 writes docs/corgui.png and docs/corgui-{password,game,queue}.png
#   scripts/screenshot.sh picture.png     writes picture.png and picture-{password,game,queue}.png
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
for name in password game queue; do
  cp "$COR_BUILD/artifacts/corgui-$name.png" "${picture%.png}-$name.png"
  echo "screenshot: ${picture%.png}-$name.png"
done
echo "screenshot: $picture"
