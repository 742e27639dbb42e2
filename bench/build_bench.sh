#!/bin/bash
# Build mode without questions (C) in folders of 1,000 to 100,000 VOC files,
# beside the build limit (bench/build_limit.c, the least work a build needs)
# and beside `ls -l` on the same folder, each pair run in turn pair by pair:
# the median times, the median of the pairs' ratios, and the time per file,
# which stays flat when the build grows linearly.
# usage: KLORDECK=build/src/klordeck [PAIRS=11] [SIZES="1000 10000 100000"] sh bench/build_bench.sh
[ -n "$BASH_VERSION" ] || exec bash "$0" "$@"  # the paired timing needs bash
set -e
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pairs.sh"
need_binary KLORDECK
SIZES=${SIZES:-"1000 10000 100000"}
unset COMSPEC

# The limit is built as the program is, optimised and for the same machine.
"${CC:-cc}" -O2 -o "$work/build_limit" "$(dirname "$0")/build_limit.c"

build() { "$KLORDECK" C; }
limit() { "$work/build_limit"; }
peer() { ls -l; }

printf '%-8s %12s %9s %7s %8s %7s %12s\n' files "klordeck ms" "limit ms" ratio "ls ms" ratio "us per file"
for n in $SIZES; do
  dir="$work/$n"
  mkdir "$dir"
  cd "$dir"
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "S%07d.VOC\n", i }' | xargs touch
  paired build limit
  build_ms=$a_ms limit_ms=$b_ms limit_ratio=$ratio
  paired build peer
  lines=$(wc -l < KLORDECK.DAT)
  [ "$lines" -eq "$n" ] || { echo "build_bench: $lines entries for $n files" >&2; exit 1; }
  per_file=$(awk -v t="$build_ms" -v n="$n" 'BEGIN { printf "%.2f", t * 1000 / n }')
  printf '%-8s %12s %9s %7s %8s %7s %12s\n' "$n" "$build_ms" "$limit_ms" "$limit_ratio" "$b_ms" "$ratio" "$per_file"
  cd "$work"
  rm -rf "$dir"
done
