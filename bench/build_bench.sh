#!/bin/sh
# Build mode without questions (C) on folders of 1,000 and 10,000 VOC files,
# beside `ls` on the same folder: the median wall time of each, their ratio,
# and the time per file, which stays flat when the build grows linearly.
# usage: KLORDECK=build/src/klordeck [RUNS=5] [SIZES="1000 10000"] sh bench/build_bench.sh
set -e
. "$(dirname "$0")/lib.sh"
SIZES=${SIZES:-"1000 10000"}
unset COMSPEC

# build_in DIR: one build there, as a user runs it.
build_in() { (cd "$1" && "$KLORDECK" C); }

printf '%-7s %12s %10s %8s %14s\n' files "klordeck ms" "ls ms" ratio "us per file"
for n in $SIZES; do
  dir="$work/$n"
  mkdir "$dir"
  (cd "$dir" && awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "S%07d.VOC\n", i }' | xargs touch)
  build_ms=$(median_ms build_in "$dir")
  ls_ms=$(median_ms ls -l "$dir")
  lines=$(wc -l < "$dir/KLORDECK.DAT")
  [ "$lines" -eq "$n" ] || { echo "build_bench: $lines entries for $n files" >&2; exit 1; }
  per_file=$(awk -v t="$build_ms" -v n="$n" 'BEGIN { printf "%.1f", t * 1000 / n }')
  printf '%-7s %12s %10s %8s %14s\n' "$n" "$build_ms" "$ls_ms" "$(ratio "$build_ms" "$ls_ms")" "$per_file"
done
