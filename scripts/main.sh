#!/usr/bin/env bash
# Builds everything and runs the demonstration: cor.exe at work on a
# throwaway Steam installation inside the build tree's Wine prefix.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
cor_start_wine
wine "$COR_BUILD/bin/cordemo.exe" "$@"
