#!/usr/bin/env bash
# Runs the build's cor.exe under Wine in the build's own prefix, where the
# tests and scripts/main.sh make their Steam sandboxes:
#   scripts/cor.sh --help
#   scripts/cor.sh list --json
# Build first (scripts/build.sh, scripts/test.sh or scripts/main.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/program-env.sh"
cor_program_ready cor.sh "$COR_BUILD/cor/cor.exe"
exec wine "$COR_BUILD/cor/cor.exe" "$@"
