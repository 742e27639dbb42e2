# Paired timing for the benchmarks that set the program beside a peer (bash,
# after lib.sh). The machine is shared and its speed drifts, so the program
# and its peer run in turn, pair by pair, and the median of the pairs' ratios
# is reported: the two runs of a pair meet nearly the same load.
PAIRS=${PAIRS:-11}

now_us() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# run_once COMMAND...: runs it with no input and its output thrown away; a
# run that fails stops the benchmark, whose figures would say nothing.
run_once() {
  "$@" > /dev/null 2>&1 < /dev/null || { echo "bench: $* failed (status $?) in $PWD" >&2; exit 1; }
}

# time_us COMMAND...: runs it once (run_once) and sets elapsed_us to its
# wall time. The clock is bash's own, so no process is started to read it.
time_us() {
  local start end
  start=$(now_us)
  run_once "$@"
  end=$(now_us)
  elapsed_us=$((end - start))
}

# median_of FILE: the median of the numbers in FILE, one a line.
median_of() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# paired A B: runs the commands (or shell functions) A and B in turn, PAIRS
# times, after one warm-up run of each, and sets a_ms and b_ms to the median
# times in milliseconds and ratio to the median of the ratios A / B.
paired() {
  local i=0 a_us
  : > "$work/a"; : > "$work/b"; : > "$work/ratios"
  run_once "$1"
  run_once "$2"
  while [ "$i" -lt "$PAIRS" ]; do
    time_us "$1"; a_us=$elapsed_us
    time_us "$2"
    echo "$a_us" >> "$work/a"
    echo "$elapsed_us" >> "$work/b"
    awk -v a="$a_us" -v b="$elapsed_us" 'BEGIN { printf "%.6f\n", (b > 0 ? a / b : 0) }' >> "$work/ratios"
    i=$((i + 1))
  done
  a_ms=$(awk -v t="$(median_of "$work/a")" 'BEGIN { printf "%.2f", t / 1000 }')
  b_ms=$(awk -v t="$(median_of "$work/b")" 'BEGIN { printf "%.2f", t / 1000 }')
  ratio=$(awk -v r="$(median_of "$work/ratios")" 'BEGIN { printf "%.2f", r }')
}
