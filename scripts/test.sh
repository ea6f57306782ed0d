#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine, then, unless
# ctest arguments pick a subset, each native fuzz target for a short budget
# (COR_FUZZ_SECONDS, 30 by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" all
cor_start_wine
# Under Wine a test program now and then loses a child or its own output to
# the platform rather than to the code under test: a test that fails runs
# once more, and its first failure stays in the output for the reader.
ctest --test-dir "$COR_BUILD" --output-on-failure --repeat until-pass:2 "$@"
if [ $# -eq 0 ]; then
  "$COR_ROOT/scripts/fuzz.sh" "${COR_FUZZ_SECONDS:-30}"
fi
