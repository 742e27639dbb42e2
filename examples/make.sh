#!/bin/bash
# Makes the demo folder's sounds and its KLORDECK.DAT. The sounds are
# committed; run this again only to change them. Needs sox and espeak-ng.
#
# sox writes plain 8-bit VOC files itself. For the other encodings it
# writes raw samples, and this script wraps them in VOC blocks by hand:
# block 9 for 16-bit, a-law and mu-law, and silence and repeat blocks.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
SOX="sox -D -V1"  # no dither, so the files come out the same each time

# le VALUE BYTES: VALUE as little-endian bytes.
le() {
  local i
  for ((i = 0; i < $2; i++)); do printf "\\$(printf '%03o' $((($1 >> (8 * i)) & 255)))"; done
}
voc_header() { printf 'Creative Voice File\032'; le 26 2; le 0x0114 2; le $(((~0x0114 + 0x1234) & 0xFFFF)) 2; }
block() { le "$1" 1; le "$2" 3; }                           # TYPE LENGTH
new_sound() {                                               # RATE BITS CHANNELS CODEC RAWFILE
  block 9 $(($(stat -c %s "$5") + 12)); le "$1" 4; le "$2" 1; le "$3" 1; le "$4" 2; le 0 4; cat "$5"
}
silence() { block 3 3; le $(($1 - 1)) 2; le $((256 - 1000000 / $2)) 1; }  # FRAMES RATE
repeat() { block 6 2; le "$1" 2; }                          # COUNT: the body plays COUNT + 1 times
repeat_end() { block 7 0; }
terminator() { printf '\000'; }

speak() { espeak-ng -v en -s 175 -w "$tmp/speech.wav" "$1"; }

# BEEP: a tone, 8-bit unsigned PCM in block 1, as sox writes it.
$SOX -n -r 11025 -e unsigned -b 8 -c 1 BEEP.VOC synth 0.4 sine 880 fade 0 0.4 0.05 vol 0.7

# HELLO: speech, a-law at 8000 Hz in block 9.
speak "Hello from klordeck."
$SOX "$tmp/speech.wav" -r 8000 -c 1 -e a-law -t raw "$tmp/hello.al" norm -1
{ voc_header; new_sound 8000 8 1 6 "$tmp/hello.al"; terminator; } > HELLO.VOC

# RING: a short mu-law burst and a silence block, in a repeat that plays
# them three times.
$SOX -n -r 8000 -c 1 -e mu-law -t raw "$tmp/ring.ul" synth 0.15 sine 1200 sine 1500 remix 1,2 vol 0.4
{ voc_header; repeat 2; new_sound 8000 8 1 7 "$tmp/ring.ul"; silence 800 8000; repeat_end; terminator; } > RING.VOC

# CHORD: a stereo chord, 16-bit signed PCM in block 9.
$SOX -n -r 11025 -e signed -b 16 -c 2 -t raw "$tmp/chord.s16" synth 0.6 sine 440 sine 554 fade 0 0.6 0.2 vol 0.5
{ voc_header; new_sound 11025 16 2 4 "$tmp/chord.s16"; terminator; } > CHORD.VOC

# BYE: speech, 8-bit unsigned stereo, which sox writes as block 8 + block 1.
speak "Goodbye."
$SOX "$tmp/speech.wav" -r 11025 -c 2 -e unsigned -b 8 BYE.VOC norm -1

# The data file: base name, two blanks, description; CR LF; no end byte.
printf '%s\r\n' \
  "BEEP  A short high beep (8-bit PCM)" \
  "HELLO  A voice says hello (a-law speech)" \
  "RING  A telephone rings three times (mu-law, silence and repeat blocks)" \
  "CHORD  A chord in stereo (16-bit PCM)" \
  "BYE  A voice says goodbye (8-bit stereo speech)" > KLORDECK.DAT
