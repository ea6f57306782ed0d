#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine, then, unless
# ctest arguments pick a subset, each native fuzz target for a short budget
# (COR_FUZZ_SECONDS, 30 by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" all
cor_start_wine

# ctest on the tests its arguments select; none selected is no failure.
run_ctest() {
  if ctest --test-dir "$COR_BUILD" -N "$@" | grep -qx "Total Tests: 0"; then
    return 0
  fi
  ctest --test-dir "$COR_BUILD" --output-on-failure "$@"
}

# Every test runs once: a race that a test exists to catch must fail the run
# the first time it shows. Only the tests labelled platform_flake (in
# tests/CMakeLists.txt, beside the failure the platform gave them) run once
# more when they fail, their first failure left in the output.
status=0
run_ctest --label-exclude platform_flake "$@" || status=$?
run_ctest --label-regex platform_flake --repeat until-pass:2 "$@" || status=$?
[ "$status" -eq 0 ] || exit "$status"
if [ $# -eq 0 ]; then
  "$COR_ROOT/scripts/fuzz.sh" "${COR_FUZZ_SECONDS:-30}"
fi
