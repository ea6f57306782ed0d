#!/usr/bin/env bash
# Installs what is missing, then configures and builds the given targets into
# build/ (or $COR_BUILD_DIR); without targets, everything:
#   scripts/build.sh                     everything, tests included
#   scripts/build.sh cor                 cor.exe and what it needs
# Sourced by test.sh, main.sh and release.sh: a caller with arguments of its
# own names the targets (source build.sh <target>...), or this script would
# take the caller's arguments for targets.
set -euo pipefail
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
COR_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}"
COR_TARGETS=("$@")
[ ${#COR_TARGETS[@]} -gt 0 ] || COR_TARGETS=(all)

"$COR_ROOT/scripts/setup.sh"
cmake -S "$COR_ROOT" -B "$COR_BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$COR_ROOT/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$COR_BUILD" --target "${COR_TARGETS[@]}"

# Wine for this build: its own prefix, quiet, no Mono or Gecko prompts.
export WINEPREFIX="$COR_BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Drive paths (Z: is the Linux root): the library looks for its helper
# programs only in absolute folders of PATH.
export WINEPATH="Z:$COR_BUILD/tools;Z:$COR_BUILD/bin"

# Wine's daemons inherit the output streams of whoever starts them first and
# keep them open: start them detached, and stop them when the caller exits.
cor_start_wine() {
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  mkdir -p "$WINEPREFIX"
  # A server of an earlier run may still be shutting down: try again briefly.
  for attempt in 1 2 3 4 5; do
    wineserver -p </dev/null >/dev/null 2>&1 && break
    sleep 2
  done
  wine wineboot </dev/null >/dev/null 2>&1
}
