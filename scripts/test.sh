#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine, then, unless
# ctest arguments pick a subset, each native fuzz target for a short budget
# (COR_FUZZ_SECONDS, 30 by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" all
cor_start_wine
ctest --test-dir "$COR_BUILD" --output-on-failure "$@"
if [ $# -eq 0 ]; then
  "$COR_ROOT/scripts/fuzz.sh" "${COR_FUZZ_SECONDS:-30}"
fi
