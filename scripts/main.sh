#!/usr/bin/env bash
# Builds what the demonstration runs (cor.exe with its companions, cordemo
# and the Steam stand-in; not the tests) and runs it: cor.exe at work on a
# throwaway Steam installation inside the build tree's Wine prefix.
#   scripts/main.sh          removes the sandbox at the end
#   scripts/main.sh --keep   leaves it registered as the prefix's Steam, for
#                            trying further commands with scripts/cor.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" cordemo steamstub
cor_start_wine
wine "$COR_BUILD/bin/cordemo.exe" "$@"
