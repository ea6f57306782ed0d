#!/usr/bin/env bash
# Runs the build's cor.exe under Wine in the build's own prefix, where the
# tests and scripts/main.sh make their Steam sandboxes:
#   scripts/cor.sh --help
#   scripts/cor.sh list --json
# Build first (scripts/build.sh, scripts/test.sh or scripts/main.sh).
set -euo pipefail
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
COR_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}"
if [ ! -f "$COR_BUILD/cor/cor.exe" ]; then
  echo "cor.sh: no $COR_BUILD/cor/cor.exe; build it first with scripts/build.sh" >&2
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
exec wine "$COR_BUILD/cor/cor.exe" "$@"
