#!/usr/bin/env bash
# Builds the example front end as its reader would: the release bundle
# installed into an empty folder, then the bundle's examples/corfront.c
# compiled there against its include/ and lib/ alone (pedantic C99, warnings
# as errors) into corfront.exe, beside corworks.dll.
# test-example.sh <build folder> <MinGW C compiler> <bundle folder>
set -euo pipefail
build="$1"
compiler="$2"
bundle="$3"

rm -rf "$bundle"
cmake --install "$build" --prefix "$bundle" --strip >/dev/null
[ -f "$bundle/examples/corfront.c" ] || { echo "example_build: the bundle lacks examples/corfront.c" >&2; exit 1; }
cd "$bundle"
"$compiler" -std=c99 -Wall -Wextra -pedantic -Werror -Iinclude examples/corfront.c -Llib -lcorworks -o corfront.exe
echo "example_build: passed"
