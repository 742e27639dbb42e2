#!/bin/bash
# The player beside sox on the same files: 10- and 60-minute 44.1 kHz 16-bit
# stereo VOC files decoded to WAV, run in turn pair by pair, so that the
# machine's drift falls on both alike: the median times, the median of the
# pairs' klor / sox ratios, and the peak resident memory of one run of each
# (GNU time).
# usage: KLOR=build/src/klor/klor [PAIRS=5] [MINUTES="10 60"] sh bench/klor_bench.sh
[ -n "$BASH_VERSION" ] || exec bash "$0" "$@"  # the paired timing needs bash
set -e
PAIRS=${PAIRS:-5}  # fewer than the others: a pair at 60 minutes takes seconds
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pairs.sh"
need_binary KLOR
MINUTES=${MINUTES:-"10 60"}
command -v sox > /dev/null || { echo "klor_bench: needs sox" >&2; exit 1; }

# le VALUE BYTES: VALUE as little-endian bytes.
le() {
  i=0
  while [ "$i" -lt "$2" ]; do
    printf "\\$(printf '%03o' $((($1 >> (8 * i)) & 255)))"
    i=$((i + 1))
  done
}

# cd_voc RAW VOC: wraps 16-bit stereo samples at 44.1 kHz in a block 9 and
# as many continuation blocks as the 24-bit block length needs.
cd_voc() {
  size=$(stat -c %s "$1")
  chunk=16777200  # whole frames, and room for block 9's 12 bytes of fields
  {
    printf 'Creative Voice File\032'; le 26 2; le 0x0114 2; le $(((~0x0114 + 0x1234) & 0xFFFF)) 2
    first=$((size < chunk ? size : chunk))
    le 9 1; le $((first + 12)) 3; le 44100 4; le 16 1; le 2 1; le 4 2; le 0 4
    head -c "$first" "$1"
    at=$first
    while [ "$at" -lt "$size" ]; do
      n=$((size - at < chunk ? size - at : chunk))
      le 2 1; le "$n" 3
      tail -c +$((at + 1)) "$1" | head -c "$n"
      at=$((at + n))
    done
    le 0 1
  } > "$2"
}

# The two runs of a pair (peak_kb takes the commands themselves).
klor_run() { "$KLOR" -q -o "$work/klor.wav" "$work/LONG.VOC"; }
sox_run() { sox -V1 "$work/LONG.VOC" "$work/sox.wav"; }

# Ten minutes of a two-note chord, made once and repeated for longer files.
sox -n -r 44100 -b 16 -c 2 -e signed -t raw "$work/ten.raw" synth 600 sine 440 sine 554 vol 0.5

printf '%-8s %10s %10s %12s %10s %10s\n' minutes "klor ms" "sox ms" "klor/sox" "klor KB" "sox KB"
for m in $MINUTES; do
  : > "$work/long.raw"
  i=0
  while [ "$i" -lt $((m / 10)) ]; do cat "$work/ten.raw" >> "$work/long.raw"; i=$((i + 1)); done
  cd_voc "$work/long.raw" "$work/LONG.VOC"
  rm -f "$work/long.raw"
  paired klor_run sox_run
  # Both must have decoded the whole sound, or the times say nothing.
  [ "$(soxi -s "$work/klor.wav")" = "$(soxi -s "$work/sox.wav")" ] ||
    { echo "klor_bench: klor and sox wrote different lengths" >&2; exit 1; }
  printf '%-8s %10s %10s %12s %10s %10s\n' "$m" "$a_ms" "$b_ms" "$ratio" \
    "$(peak_kb "$KLOR" -q -o "$work/klor.wav" "$work/LONG.VOC")" "$(peak_kb sox -V1 "$work/LONG.VOC" "$work/sox.wav")"
  rm -f "$work/LONG.VOC" "$work/klor.wav" "$work/sox.wav"
done
