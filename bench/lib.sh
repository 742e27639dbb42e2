# Shared by the benchmark scripts: a scratch folder and wall-time medians.
: "${KLORDECK:?KLORDECK must name the built klordeck binary}"
RUNS=${RUNS:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/klordeck-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

now_ns() { date +%s%N; }

# median_ms COMMAND...: the median wall time of RUNS runs, in milliseconds
# with three decimals, each run with no input and its output thrown away.
median_ms() {
  : > "$work/times"
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    start=$(now_ns)
    "$@" > /dev/null 2>&1 < /dev/null
    end=$(now_ns)
    echo $((end - start)) >> "$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | sed -n "$(( (RUNS + 1) / 2 ))p" | awk '{ printf "%.3f", $1 / 1e6 }'
}

# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
