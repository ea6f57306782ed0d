#!/usr/bin/env bash
# Builds everything, then the release bundle: build/release/corworks-<version>/
# and build/release/corworks-<version>.zip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
cmake --build "$COR_BUILD" --target release
