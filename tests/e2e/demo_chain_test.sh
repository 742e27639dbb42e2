# The whole chain in the demo folder: klordeck D picks an entry, prints its
# description and runs the player on it, which writes the sound to a WAV
# file, plays it through libao's null driver, or finds no sound device.
source "$E2E_LIB"
needs soxi
: "${KLOR:?KLOR must name the built klor binary}"
examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)

# A klor on PATH that records how it was called and adds options of ours.
# klordeck calls it as "klor NAME /O"; a line with /O takes no options, so
# the wrapper passes the name alone after them.
# usage: player_with OPTION...
player_with() {
    mkdir -p "$WORK/bin"
    {
        echo '#!/bin/sh'
        echo "printf '%s\n' \"\$*\" > '$WORK/called'"
        printf 'exec "%s"' "$KLOR"
        printf ' "%s"' "$@"
        echo ' -- "$1"'
    } > "$WORK/bin/klor"
    chmod +x "$WORK/bin/klor"
    rm -f "$WORK/called"
}

# Runs klordeck D in a fresh copy of the demo folder; sets STATUS and OUT.
run_demo() {
    rm -rf "$WORK/demo" && mkdir "$WORK/demo" && cp "$examples"/*.VOC "$examples/KLORDECK.DAT" "$WORK/demo/"
    STATUS=0
    OUT=$(cd "$WORK/demo" && env -u COMSPEC PATH="$WORK/bin:$PATH" "$@" "$KLORDECK" D </dev/null 2>&1) || STATUS=$?
}

frames_of() { soxi -s "$1"; }

# 1. A WAV of the chosen sound, as long as that sound.
player_with -q -o "$WORK/played.wav"
run_demo
check "klordeck D runs the player" yes "$(exists "$WORK/called")"
check "exit status with a WAV output" 0 "$STATUS"
called=$(cat "$WORK/called")
name=${called% /O}
check "player called as NAME /O" "$name /O" "$called"
line=$(tr -d '\r' < "$examples/KLORDECK.DAT" | grep "^$name  " || true)
if [ -n "$line" ]; then pass "$name is an entry of KLORDECK.DAT"; else fail "$name is no entry of KLORDECK.DAT"; fi
check_contains "description printed" "${line#"$name"}" "$OUT"
(cd "$examples" && "$KLOR" -q -o "$WORK/expected.wav" "$name")
check "WAV as long as $name.VOC" "$(frames_of "$WORK/expected.wav")" "$(frames_of "$WORK/played.wav")"

# 2. Played through libao's null driver.
player_with -d null
run_demo
check "exit status with the null driver" 0 "$STATUS"
# Each run picks afresh from the clock: the name is the one this run chose.
called=$(cat "$WORK/called")
check_contains "player says what it plays" "Playing ${called% /O}.VOC" "$OUT"

# 3. No sound device: one line from the player, and klordeck ends with the
# player's status for it, 4.
: > "$WORK/empty.conf"
player_with -d alsa
# (ALSA's libao plugin leaks on the way out; that is no fault of ours.)
run_demo env ALSA_CONFIG_PATH="$WORK/empty.conf" ASAN_OPTIONS=detect_leaks=0
check "exit status without a sound device: the player's" 4 "$STATUS"
check_contains "no-device line" "klor: no sound device available (" "$OUT"
check "no library noise" "" "$(printf '%s\n' "$OUT" | grep -i 'alsa lib' || true)"

finish
