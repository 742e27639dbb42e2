#!/bin/bash
# Play mode on data files of 1,000 to 10,000,000 lines, beside `shuf -n 1` on
# the same files, run in turn pair by pair: the median times, the median of
# the pairs' ratios, the time per line above the smallest file's (flat when
# play mode is linear), and the peak resident memory of one run of each.
# usage: KLORDECK=build/src/klordeck [PAIRS=11] [SIZES="1000 ..."] sh bench/play_bench.sh
[ -n "$BASH_VERSION" ] || exec bash "$0" "$@"  # the paired timing needs bash
set -e
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pairs.sh"
need_binary KLORDECK
SIZES=${SIZES:-"1000 100000 1000000 10000000"}

# The player does nothing, so only play mode and the interpreter's start of
# it are timed.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/klor"
chmod +x "$work/bin/klor"
PATH="$work/bin:$PATH"
export PATH
unset COMSPEC

play() { "$KLORDECK"; }
peer() { shuf -n 1 KLORDECK.DAT; }

printf '%-10s %12s %10s %7s %16s %12s %10s\n' lines "klordeck ms" "shuf ms" ratio "ns per line" "klordeck KB" "shuf KB"
first_lines=""
for n in $SIZES; do
  dir="$work/$n"
  mkdir "$dir"
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "S%07d  Sound number %d\r\n", i, i }' \
    > "$dir/KLORDECK.DAT"
  cd "$dir"
  paired play peer
  if [ -z "$first_lines" ]; then
    first_lines=$n first_ms=$a_ms per_line=-
  else
    per_line=$(awk -v t="$a_ms" -v t0="$first_ms" -v n="$n" -v n0="$first_lines" \
      'BEGIN { printf "%.2f", (t - t0) * 1e6 / (n - n0) }')
  fi
  printf '%-10s %12s %10s %7s %16s %12s %10s\n' "$n" "$a_ms" "$b_ms" "$ratio" "$per_line" \
    "$(peak_kb "$KLORDECK")" "$(peak_kb shuf -n 1 KLORDECK.DAT)"
  cd "$work"
  rm -f "$dir/KLORDECK.DAT"
done
