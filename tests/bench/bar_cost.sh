#!/usr/bin/env bash
# What cor's progress bar costs: `cor download` and `cor install <url>` of a
# 33 MB map pack from a loopback server that sends 10 MB a second (a fast
# home line), once with standard error on a console (a pseudo-terminal, as
# in a terminal window: Wine then draws the bar) and once with it in a file
# (no bar). Prints the median seconds of each over the runs and their ratio,
# which should stay within 1.05; and, for scale, the same for `cor version`,
# which draws nothing: what a console costs Wine by itself.
#
#   tests/bench/bar_cost.sh [runs]      (default 5; after scripts/main.sh --keep)
set -euo pipefail
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
COR_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}"
runs="${1:-5}"
work="$(mktemp -d /tmp/cor-bar-cost.XXXXXX)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/serve" "$work/pack/maps"
head -c 33000000 /dev/urandom > "$work/pack/maps/bar_big.bsp"
(cd "$work/pack" && wine "$COR_BUILD/cor/7zr.exe" a -mx0 "Z:$work/serve/hl1-bar-cost.7z" maps >/dev/null 2>&1)
port=$((20000 + RANDOM % 20000))
python3 "$COR_ROOT/tests/bench/throttled_http.py" "$port" "$work/serve" 10000000 >/dev/null 2>&1 &
server=$!
sleep 1
url="http://127.0.0.1:$port/hl1-bar-cost.7z"
target="Z:${work//\//\\}\\fetched.7z"

bench=bar_cost
before_run() { rm -f "$work/fetched.7z"; }
source "$COR_ROOT/tests/bench/console-timing.sh"

printf '%-14s %12s %12s %8s\n' command console_s file_s ratio
for command in download install version; do
  case "$command" in
    download) args=(download "$url" "$target") ;;
    install) args=(install "$url") ;;
    version) args=(version) ;;
  esac
  compare "$command" "${args[@]}"
done
