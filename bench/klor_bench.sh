#!/bin/sh
# The player beside sox on the same files: 10- and 60-minute 44.1 kHz 16-bit
# stereo VOC files decoded to WAV. Each round runs klor, then sox, one after
# the other, so that the machine's drift falls on both alike; the table gives
# the median of each, the median of the rounds' klor / sox ratios, and the
# peak resident memory of each (GNU time).
# usage: KLOR=build/src/klor/klor [RUNS=5] [MINUTES="10 60"] sh bench/klor_bench.sh
set -e
: "${KLOR:?KLOR must name the built klor binary}"
KLORDECK=${KLORDECK:-unused}
. "$(dirname "$0")/lib.sh"
MINUTES=${MINUTES:-"10 60"}
command -v sox > /dev/null || { echo "klor_bench: needs sox" >&2; exit 1; }
/usr/bin/time -f %M -o /dev/null true 2> /dev/null || { echo "klor_bench: needs GNU time" >&2; exit 1; }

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

# timed OUT_MS OUT_KB COMMAND...: one run's wall time (ms) and peak memory (KB).
timed() {
  ms_var=$1 kb_var=$2
  shift 2
  start=$(now_ns)
  /usr/bin/time -f %M -o "$work/mem" "$@" > /dev/null 2>&1 < /dev/null
  end=$(now_ns)
  eval "$ms_var=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }')"
  eval "$kb_var=$(tail -n 1 "$work/mem")"
}

median() { sort -n | sed -n "$(( (RUNS + 1) / 2 ))p"; }

# Ten minutes of a two-note chord, made once and repeated for longer files.
sox -n -r 44100 -b 16 -c 2 -e signed -t raw "$work/ten.raw" synth 600 sine 440 sine 554 vol 0.5

printf '%-8s %10s %10s %12s %10s %10s\n' minutes "klor ms" "sox ms" "klor/sox" "klor KB" "sox KB"
for m in $MINUTES; do
  : > "$work/long.raw"
  i=0
  while [ "$i" -lt $((m / 10)) ]; do cat "$work/ten.raw" >> "$work/long.raw"; i=$((i + 1)); done
  cd_voc "$work/long.raw" "$work/LONG.VOC"
  rm -f "$work/long.raw"
  : > "$work/klor_ms"; : > "$work/sox_ms"; : > "$work/ratios"; : > "$work/klor_kb"; : > "$work/sox_kb"
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    timed k_ms k_kb "$KLOR" -q -o "$work/klor.wav" "$work/LONG.VOC"
    timed s_ms s_kb sox -V1 "$work/LONG.VOC" "$work/sox.wav"
    echo "$k_ms" >> "$work/klor_ms"; echo "$s_ms" >> "$work/sox_ms"
    echo "$k_kb" >> "$work/klor_kb"; echo "$s_kb" >> "$work/sox_kb"
    ratio "$k_ms" "$s_ms" >> "$work/ratios"; echo >> "$work/ratios"
    i=$((i + 1))
  done
  # Both must have decoded the whole sound, or the times say nothing.
  [ "$(soxi -s "$work/klor.wav")" = "$(soxi -s "$work/sox.wav")" ] ||
    { echo "klor_bench: klor and sox wrote different lengths" >&2; exit 1; }
  printf '%-8s %10s %10s %12s %10s %10s\n' "$m" "$(median < "$work/klor_ms")" "$(median < "$work/sox_ms")" \
    "$(median < "$work/ratios")" "$(median < "$work/klor_kb")" "$(median < "$work/sox_kb")"
  rm -f "$work/LONG.VOC" "$work/klor.wav" "$work/sox.wav"
done
