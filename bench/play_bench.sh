#!/bin/bash
# Play mode on data files of 1,000 to 10,000,000 realistic lines (a name and
# 2 to 9 words), beside the play limit (bench/play_limit.c, the least work a
# pick needs) and beside `shuf -n 1` on the same files, each pair run in turn
# pair by pair: the median times, the median of the pairs' ratios, the time
# per line above the smallest file's (flat when play mode is linear), and
# the peak resident memory of one run of klordeck and of the limit.
# usage: KLORDECK=build/src/klordeck [PAIRS=11] [SIZES="1000 ..."] sh bench/play_bench.sh
[ -n "$BASH_VERSION" ] || exec bash "$0" "$@"  # the paired timing needs bash
set -e
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pairs.sh"
need_binary KLORDECK
SIZES=${SIZES:-"1000 100000 1000000 10000000"}

# The limit is built as the program is, optimised and for the same machine.
"${CC:-cc}" -O2 -o "$work/play_limit" "$(dirname "$0")/play_limit.c"

# The interpreter is a program that exits at once, for klordeck and the
# limit alike, so that only the pick and the start of one child are timed.
COMSPEC=$(type -P true)
export COMSPEC

play() { "$KLORDECK"; }
limit() { "$work/play_limit"; }
peer() { shuf -n 1 KLORDECK.DAT; }

# N lines of a name of 1 to 8 characters, two blanks and 2 to 9 words of 2
# to 9 letters, CR LF: about 40 bytes a line.
realistic_lines() {
  awk -v n="$1" 'BEGIN {
    srand(24); letters = "abcdefghijklmnopqrstuvwxyz"; chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"
    for (i = 1; i <= n; i++) {
      name = ""; for (j = 1 + int(rand() * 8); j > 0; j--) name = name substr(chars, 1 + int(rand() * 37), 1)
      line = name " "
      for (w = 2 + int(rand() * 8); w > 0; w--) line = line " " substr(letters, 1 + int(rand() * 18), 2 + int(rand() * 8))
      printf "%s\r\n", line } }'
}

printf '%-10s %12s %9s %7s %9s %7s %12s %12s %9s\n' lines "klordeck ms" "limit ms" ratio "shuf ms" ratio \
  "ns per line" "klordeck KB" "limit KB"
first_lines=""
for n in $SIZES; do
  dir="$work/$n"
  mkdir "$dir"
  realistic_lines "$n" > "$dir/KLORDECK.DAT"
  cd "$dir"
  paired play limit
  play_ms=$a_ms limit_ms=$b_ms limit_ratio=$ratio
  paired play peer
  shuf_ms=$b_ms shuf_ratio=$ratio
  if [ -z "$first_lines" ]; then
    first_lines=$n first_ms=$play_ms per_line=-
  else
    per_line=$(awk -v t="$play_ms" -v t0="$first_ms" -v n="$n" -v n0="$first_lines" \
      'BEGIN { printf "%.2f", (t - t0) * 1e6 / (n - n0) }')
  fi
  printf '%-10s %12s %9s %7s %9s %7s %12s %12s %9s\n' "$n" "$play_ms" "$limit_ms" "$limit_ratio" "$shuf_ms" \
    "$shuf_ratio" "$per_line" "$(peak_kb "$KLORDECK")" "$(peak_kb "$work/play_limit")"
  cd "$work"
  rm -f "$dir/KLORDECK.DAT"
done
