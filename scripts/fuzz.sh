#!/usr/bin/env bash
# Builds the native fuzz targets of tests/fuzz with clang-14 (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build/fuzz and runs each
# for the given time with its seed corpus and dictionary.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]     (default: 30, all)
#
# New inputs go to build/fuzz/corpus/<target>; the seeds in tests/fuzz/corpus
# are only read. Exits non-zero when a target fails, naming the input that
# reproduces it.
set -euo pipefail
COR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_SOURCE="$COR_ROOT/tests/fuzz"
FUZZ_BUILD="${COR_BUILD_DIR:-$COR_ROOT/build}/fuzz"
ALL_TARGETS=(listing technical_listing analysis gameinfo chapter_titles records record_layout vdf manifest move_plan map_file mod_files)

seconds="${1:-30}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${ALL_TARGETS[@]}")

command -v clang++-14 >/dev/null || "$COR_ROOT/scripts/setup.sh"
cmake -S "$FUZZ_SOURCE" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$FUZZ_BUILD" -j2 >/dev/null

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for target in "${targets[@]}"; do
  corpus="$FUZZ_BUILD/corpus/$target"
  artifacts="$FUZZ_BUILD/artifacts/$target"
  log="$FUZZ_BUILD/logs/$target.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  if "$FUZZ_BUILD/fuzz_$target" "$corpus" "$FUZZ_SOURCE/corpus/$target" \
      -dict="$FUZZ_SOURCE/dict/$target.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 </dev/null; then
    echo "fuzz: $target: $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
  else
    failed=1
    echo "fuzz: $target FAILED (log $log)"
    grep -E 'ERROR: |property failed|runtime error' "$log" | head -n 5 || true
    reproducer="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
    [ -n "$reproducer" ] && echo "fuzz: reproduce with $FUZZ_BUILD/fuzz_$target $reproducer"
  fi
done
exit $failed
