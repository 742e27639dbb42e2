#!/bin/sh
# Play mode on data files of 1,000, 100,000 and 1,000,000 lines, beside
# `shuf -n 1` on the same files: the median wall time of RUNS runs of each,
# their ratio, and the peak resident memory of one run of each.
# usage: KLORDECK=build/src/klordeck [RUNS=5] [SIZES="1000 100000 1000000"] sh bench/play_bench.sh
set -e
: "${KLORDECK:?KLORDECK must name the built klordeck binary}"
RUNS=${RUNS:-5}
SIZES=${SIZES:-"1000 100000 1000000"}

work=$(mktemp -d "${TMPDIR:-/tmp}/klordeck-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The player does nothing, so only play mode and the interpreter's start of
# it are timed.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/klor"
chmod +x "$work/bin/klor"
PATH="$work/bin:$PATH"
export PATH
unset COMSPEC

if [ -x /usr/bin/time ] && /usr/bin/time -f %M -o /dev/null true 2>/dev/null; then
  have_time=yes
else
  have_time=no
fi

now_ns() { date +%s%N; }

# median_ms COMMAND...: the median wall time of RUNS runs, in milliseconds
# with three decimals.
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

# peak_kb COMMAND...: the peak resident set of one run, in kilobytes.
peak_kb() {
  if [ "$have_time" = yes ]; then
    /usr/bin/time -f %M -o "$work/mem" "$@" > /dev/null 2>&1 < /dev/null || true
    tail -n 1 "$work/mem"
  else
    echo n/a
  fi
}

printf '%-9s %12s %12s %8s %14s %14s\n' lines "klordeck ms" "shuf ms" ratio "klordeck KB" "shuf KB"
for n in $SIZES; do
  dir="$work/$n"
  mkdir "$dir"
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "S%07d  Sound number %d\r\n", i, i }' \
    > "$dir/KLORDECK.DAT"
  cd "$dir"
  play_ms=$(median_ms "$KLORDECK")
  shuf_ms=$(median_ms shuf -n 1 KLORDECK.DAT)
  play_kb=$(peak_kb "$KLORDECK")
  shuf_kb=$(peak_kb shuf -n 1 KLORDECK.DAT)
  cd "$work"
  ratio=$(awk -v a="$play_ms" -v b="$shuf_ms" 'BEGIN { printf "%.2f", a / b }')
  printf '%-9s %12s %12s %8s %14s %14s\n' "$n" "$play_ms" "$shuf_ms" "$ratio" "$play_kb" "$shuf_kb"
  rm -f "$dir/KLORDECK.DAT"
done
