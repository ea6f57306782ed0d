#!/usr/bin/env bash
# What a console costs cor's reports: `cor maps` of an installation of 50
# maps, `cor maps --json`, `cor --help` and `cor install --help`, each once
# with standard output on a console (a pseudo-terminal, as in a terminal
# window) and once with it in a file. Prints the median seconds of each over
# the runs and their ratio, which should stay within 1.3: cor hands a report
# to the console in one write, where a write per line costs Wine a line's
# worth of work each. For scale, `cor version`: one short line, what a
# console costs Wine by itself.
#
#   tests/bench/console_cost.sh [runs]  (default 5; after scripts/main.sh --keep)
set -euo pipefail
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
COR_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}"
runs="${1:-5}"
work="$(mktemp -d /tmp/cor-console-cost.XXXXXX)"
installed=hl1-console-cost.7z
trap '"$COR_ROOT/scripts/cor.sh" uninstall "$installed" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

mkdir -p "$work/pack/maps"
for ((i = 1; i <= 50; i++)); do
  printf 'VBSP map %d' "$i" > "$work/pack/maps/cost_$i.bsp"
done
(cd "$work/pack" && wine "$COR_BUILD/cor/7zr.exe" a "Z:$work/$installed" maps >/dev/null 2>&1)
"$COR_ROOT/scripts/cor.sh" install "Z:${work//\//\\}\\$installed" >/dev/null

bench=console_cost
source "$COR_ROOT/tests/bench/console-timing.sh"

printf '%-14s %12s %12s %8s\n' command console_s file_s ratio
for command in maps maps-json help install-help version; do
  case "$command" in
    maps) args=(maps "$installed") ;;
    maps-json) args=(maps "$installed" --json) ;;
    help) args=(--help) ;;
    install-help) args=(install --help) ;;
    version) args=(version) ;;
  esac
  compare "$command" "${args[@]}"
done
