#!/bin/bash
# Update mode (CU) beside a build without questions (C) on the same folder of
# 1,000 to 100,000 VOC files, whose old list describes every file, run in
# turn pair by pair: the median times, the median of the pairs' ratios
# CU / C, the time per file of the update, which stays flat when it grows
# linearly, and the peak memory of each.
# usage: KLORDECK=build/src/klordeck [PAIRS=11] [SIZES="1000 10000 100000"] sh bench/update_bench.sh
[ -n "$BASH_VERSION" ] || exec bash "$0" "$@"  # the paired timing needs bash
set -e
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pairs.sh"
need_binary KLORDECK
SIZES=${SIZES:-"1000 10000 100000"}
unset COMSPEC

# Each run starts from the same described list, so that every update reads
# the list of N entries and finds every file named in it, and asks nothing.
fresh_list() { cp "$work/list" KLORDECK.DAT; }
update() { fresh_list && "$KLORDECK" CU; }
build() { fresh_list && "$KLORDECK" C; }

printf '%-8s %12s %10s %7s %14s %10s %10s\n' files "CU ms" "C ms" ratio "us per file" "CU KB" "C KB"
for n in $SIZES; do
  dir="$work/$n"
  mkdir "$dir"
  cd "$dir"
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "S%07d.VOC\n", i }' | xargs touch
  # The old list in the folder's order, as an earlier CD wrote it.
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "S%07d  Sound number %d\r\n", i, i }' > "$work/list"
  paired update build
  fresh_list
  update_kb=$(peak_kb "$KLORDECK" CU)
  cmp -s KLORDECK.DAT "$work/list" || { echo "update_bench: the update changed the list of $n entries" >&2; exit 1; }
  fresh_list
  build_kb=$(peak_kb "$KLORDECK" C)
  per_file=$(awk -v t="$a_ms" -v n="$n" 'BEGIN { printf "%.2f", t * 1000 / n }')
  printf '%-8s %12s %10s %7s %14s %10s %10s\n' "$n" "$a_ms" "$b_ms" "$ratio" "$per_file" "$update_kb" "$build_kb"
  cd "$work"
  rm -rf "$dir"
done
