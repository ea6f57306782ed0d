# Sourced by the benchmarks that set cor on a console against a file. Needs
# COR_ROOT, work, runs and bench (the benchmark's name, for its failures); a
# benchmark may define before_run, called before every run.

# One run's wall seconds; "console" runs it inside a pseudo-terminal.
seconds() {
  local where="$1"; shift
  local start end
  if declare -F before_run >/dev/null; then before_run; fi
  start=$(date +%s.%N)
  if [ "$where" = console ]; then
    script -qfec "$(printf '%q ' "$COR_ROOT/scripts/cor.sh" "$@")" "$work/typescript" >/dev/null 2>&1 ||
      { echo "$bench: failed on a console: $*" >&2; tail -c 300 "$work/typescript" >&2; exit 1; }
  else
    "$COR_ROOT/scripts/cor.sh" "$@" >"$work/out" 2>"$work/err" ||
      { echo "$bench: failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  fi
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One row of the table: label, then the command's words, run once as a
# warm-up and then runs times each way; the median seconds and their ratio.
compare() {
  local label="$1"; shift
  local console=() file=() c f i
  seconds file "$@" >/dev/null
  for ((i = 0; i < runs; i++)); do
    console+=("$(seconds console "$@")")
    file+=("$(seconds file "$@")")
  done
  c=$(printf '%s\n' "${console[@]}" | median)
  f=$(printf '%s\n' "${file[@]}" | median)
  printf '%-14s %12.2f %12.2f %8.3f\n' "$label" "$c" "$f" "$(awk -v c="$c" -v f="$f" 'BEGIN {print c / f}')"
}
