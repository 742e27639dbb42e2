# Shared by the benchmark scripts (bash): a scratch folder, and the paired
# timing that makes a ratio to a peer honest on a shared machine whose speed
# drifts: the program and its peer run in turn, pair by pair, and the median
# of the pairs' ratios is reported.
: "${KLORDECK:?KLORDECK must name the built klordeck binary}"
KLORDECK=$(realpath "$KLORDECK")
PAIRS=${PAIRS:-11}

work=$(mktemp -d "${TMPDIR:-/tmp}/klordeck-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

now_us() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# time_us COMMAND...: runs it once, with no input and its output thrown
# away, and sets elapsed_us to its wall time.
time_us() {
  local start end
  start=$(now_us)
  "$@" > /dev/null 2>&1 < /dev/null || true
  end=$(now_us)
  elapsed_us=$((end - start))
}

# median FILE: the median of the numbers in FILE, one a line.
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# paired A B: runs the commands (or shell functions) A and B in turn, PAIRS
# times, after one warm-up run of each that must succeed, and sets a_ms and b_ms to the median
# times in milliseconds and ratio to the median of the ratios A / B.
paired() {
  local i=0 a_us
  : > "$work/a"; : > "$work/b"; : > "$work/ratios"
  "$1" > /dev/null 2>&1 < /dev/null || { echo "bench: $1 failed in $PWD" >&2; exit 1; }
  "$2" > /dev/null 2>&1 < /dev/null || { echo "bench: $2 failed in $PWD" >&2; exit 1; }
  while [ "$i" -lt "$PAIRS" ]; do
    time_us "$1"; a_us=$elapsed_us
    time_us "$2"
    echo "$a_us" >> "$work/a"
    echo "$elapsed_us" >> "$work/b"
    awk -v a="$a_us" -v b="$elapsed_us" 'BEGIN { printf "%.6f\n", (b > 0 ? a / b : 0) }' >> "$work/ratios"
    i=$((i + 1))
  done
  a_ms=$(awk -v t="$(median "$work/a")" 'BEGIN { printf "%.2f", t / 1000 }')
  b_ms=$(awk -v t="$(median "$work/b")" 'BEGIN { printf "%.2f", t / 1000 }')
  ratio=$(awk -v r="$(median "$work/ratios")" 'BEGIN { printf "%.2f", r }')
}

# peak_kb COMMAND...: the peak resident set of one run, in kilobytes (GNU
# time, Debian package `time`), or n/a.
peak_kb() {
  if /usr/bin/time -f %M -o "$work/mem" "$@" > /dev/null 2>&1 < /dev/null; then
    tail -n 1 "$work/mem"
  else
    echo n/a
  fi
}
