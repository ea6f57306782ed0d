#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
cor_start_wine
ctest --test-dir "$COR_BUILD" --output-on-failure "$@"
