#!/bin/sh
# Play mode on data files of 1,000, 100,000 and 1,000,000 lines, beside
# `shuf -n 1` on the same files: the median wall time of RUNS runs of each,
# their ratio, and the peak resident memory of one run of each.
# usage: KLORDECK=build/src/klordeck [RUNS=5] [SIZES="1000 100000 1000000"] sh bench/play_bench.sh
set -e
. "$(dirname "$0")/lib.sh"
SIZES=${SIZES:-"1000 100000 1000000"}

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
  printf '%-9s %12s %12s %8s %14s %14s\n' "$n" "$play_ms" "$shuf_ms" "$(ratio "$play_ms" "$shuf_ms")" \
    "$play_kb" "$shuf_kb"
  rm -f "$dir/KLORDECK.DAT"
done
