#!/bin/bash
# The player beside sox and beside `dd bs=64k` on the same files: 10- and
# 60-minute 44.1 kHz 16-bit stereo VOC files decoded to WAV, run in turn pair
# by pair, so that the machine's drift falls on both alike: the median
# times, the median of the pairs' ratios, and the peak resident memory of
# one run of each (GNU time). dd copying the VOC file to the output file is
# the least work a decode can do: the same bytes in and out. Then a million
# marker blocks before a short sound against the same markers after it: the
# blocks are walked once, so the two take about as long.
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

# The runs of a pair (peak_kb takes the commands themselves). Each writes
# over its output of the run before, as a user's repeated run does.
klor_run() { "$KLOR" -q -o "$work/klor.wav" "$work/LONG.VOC"; }
sox_run() { sox -V1 "$work/LONG.VOC" "$work/sox.wav"; }
dd_run() { dd bs=64k if="$work/LONG.VOC" of="$work/dd.out" status=none; }

# Ten minutes of a two-note chord, made once and repeated for longer files.
sox -n -r 44100 -b 16 -c 2 -e signed -t raw "$work/ten.raw" synth 600 sine 440 sine 554 vol 0.5

printf '%-8s %10s %10s %9s %10s %10s %9s %10s %10s\n' minutes "klor ms" "sox ms" "klor/sox" "klor ms" "dd ms" "klor/dd" \
  "klor KB" "sox KB"
for m in $MINUTES; do
  : > "$work/long.raw"
  i=0
  while [ "$i" -lt $((m / 10)) ]; do cat "$work/ten.raw" >> "$work/long.raw"; i=$((i + 1)); done
  cd_voc "$work/long.raw" "$work/LONG.VOC"
  rm -f "$work/long.raw"
  paired klor_run sox_run
  sox_figures="$a_ms $b_ms $ratio"
  # Both must have decoded the whole sound, or the times say nothing.
  [ "$(soxi -s "$work/klor.wav")" = "$(soxi -s "$work/sox.wav")" ] ||
    { echo "klor_bench: klor and sox wrote different lengths" >&2; exit 1; }
  rm -f "$work/sox.wav"
  paired klor_run dd_run
  # shellcheck disable=SC2086  # the three figures of the sox pairs
  printf '%-8s %10s %10s %9s %10s %10s %9s %10s %10s\n' "$m" $sox_figures "$a_ms" "$b_ms" "$ratio" \
    "$(peak_kb "$KLOR" -q -o "$work/klor.wav" "$work/LONG.VOC")" "$(peak_kb sox -V1 "$work/LONG.VOC" "$work/sox.wav")"
  rm -f "$work/LONG.VOC" "$work/klor.wav" "$work/sox.wav" "$work/dd.out"
done

# 2^20 marker blocks (type 4, two bytes) before or after a tenth of a second
# of sound, the markers made by doubling a file of one.
printf '\004\002\000\000\001\000' > "$work/markers"
i=0
while [ "$i" -lt 20 ]; do cat "$work/markers" "$work/markers" > "$work/markers2"; mv "$work/markers2" "$work/markers"; i=$((i + 1)); done
head -c 17640 "$work/ten.raw" > "$work/short.raw"
cd_voc "$work/short.raw" "$work/short.voc"
header=26
{ head -c $header "$work/short.voc"; cat "$work/markers"; tail -c +$((header + 1)) "$work/short.voc"; } > "$work/BEFORE.VOC"
{ head -c -1 "$work/short.voc"; cat "$work/markers"; printf '\000'; } > "$work/AFTER.VOC"
before_run() { "$KLOR" -q -o "$work/before.wav" "$work/BEFORE.VOC"; }
after_run() { "$KLOR" -q -o "$work/after.wav" "$work/AFTER.VOC"; }
PAIRS=${MARKER_PAIRS:-11}  # short runs: more pairs
paired before_run after_run
cmp -s "$work/before.wav" "$work/after.wav" ||
  { echo "klor_bench: the markers changed the sound" >&2; exit 1; }
printf '\n%-10s %14s %14s %14s\n' markers "before ms" "after ms" "before/after"
printf '%-10s %14s %14s %14s\n' 1048576 "$a_ms" "$b_ms" "$ratio"
