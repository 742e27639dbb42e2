# Play mode as a user runs it: in a folder with KLORDECK.DAT, with a test
# player `klor` first on PATH that records its arguments, and no COMSPEC, so
# that the program's own command interpreter runs the player command.
. "$E2E_LIB"
needs faketime

mkdir -p "$WORK/bin" "$WORK/run"
cat > "$WORK/bin/klor" <<'PLAYER'
#!/bin/sh
printf '[%s]' "$@" >> "$(dirname "$0")/../klor.args"
printf 'PLAYER RAN\n'
PLAYER
chmod +x "$WORK/bin/klor"

printf -v CRLF '\r\n'
HELP="The format of the Klordeck file is as follows:${CRLF}Filename Description${CRLF}Filename Description${CRLF}etc.${CRLF}"
NOON='@2026-12-23 12:00:00 i0.0'
MIDNIGHT='@2026-12-23 00:00:00 i0.0'

# The data file, from lines given as arguments, each ended by CR LF.
data_file() {
    : > "$WORK/run/KLORDECK.DAT"
    for line in "$@"; do printf '%s\r\n' "$line" >> "$WORK/run/KLORDECK.DAT"; done
}

# A data file of N lines "Lnnnn  Line nnnn".
numbered_data_file() {
    awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "L%04d  Line %d\r\n", i, i }' \
        > "$WORK/run/KLORDECK.DAT"
}

# play [FROZEN_CLOCK] [ARGS...]: runs klordeck in $WORK/run with standard
# input and output redirected; sets OUT (its output, with a closing "." so
# that trailing line ends survive), STATUS and ARGS (what klor got, or
# "not run").
play() {
    local frozen_clock=$1
    shift
    rm -f "$WORK/klor.args"
    OUT=$(cd "$WORK/run" && env -u COMSPEC PATH="$WORK/bin:$PATH" TZ=UTC \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        ${frozen_clock:+faketime -f "$frozen_clock"} "$KLORDECK" "$@" < /dev/null 2>&1; echo "status $?")
    STATUS=${OUT##*status }
    OUT="${OUT%status *}."
    if [ -e "$WORK/klor.args" ]; then ARGS=$(cat "$WORK/klor.args"); else ARGS="not run"; fi
}

# Fewer than two lines: the format help, nothing run, a normal end.
for lines in 0 1; do
    if [ "$lines" -eq 0 ]; then data_file; else data_file "BEEP  Loud beep"; fi
    play "" D
    check "$lines-line file: the format help" "$HELP." "$OUT"
    check "$lines-line file: no player" "not run" "$ARGS"
    check "$lines-line file: exit status" 0 "$STATUS"
done

# The frozen clock: at 12:00:00.00 the state becomes EFEFC3h, at midnight
# 269EC3h (the seed word of 0 is 0); the line is floor(state x count / 2^24) + 1.
predicted() { echo $(( ($1 * $2 >> 24) + 1 )); }
numbered_data_file 10
play "$NOON"
check "noon, 10 lines: the last line" "[L0010][/O]" "$ARGS"
check "noon, 10 lines: only the player's output" "PLAYER RAN
." "$OUT"
check "noon, 10 lines: exit status" 0 "$STATUS"
numbered_data_file 1000
# With 1000 lines a clock that is not frozen at .00 would almost surely give
# another line.
line=$(printf 'L%04d' "$(predicted $((0xEFEFC3)) 1000)")
play "$NOON"
check "noon, 1000 lines: line $line" "[$line][/O]" "$ARGS"
play "$NOON"
check "noon, 1000 lines again: the same line" "[$line][/O]" "$ARGS"
line=$(printf 'L%04d' "$(predicted $((0x269EC3)) 1000)")
play "$MIDNIGHT"
check "midnight, 1000 lines: line $line" "[$line][/O]" "$ARGS"

# D: the description, then the player; without D no description.
data_file 1 2 3 4 5 6 7 8 9 "BEEP  Loud beep"
play "$NOON" D
check "D: the description before the player's output" "  Loud beep${CRLF}PLAYER RAN
." "$OUT"
check "D: the player command" "[BEEP][/O]" "$ARGS"
play "$NOON" d
check "d: the description too" "  Loud beep${CRLF}PLAYER RAN
." "$OUT"
play "$NOON" XD
check "XD: no description" "PLAYER RAN
." "$OUT"
data_file 1 2 3 4 5 6 7 8 9 "BEEP"
play "$NOON" D
check "D, a line without description: an empty line" "${CRLF}PLAYER RAN
." "$OUT"

# A player that fails fails the run: its own status, or the built-in
# interpreter's 127 when there is no player and 126 when it cannot run.
data_file 1 2 3 4 5 6 7 8 9 "BEEP"
cp "$WORK/bin/klor" "$WORK/klor.saved"
stub_script "$WORK/bin/klor" "echo 'klor: NOPE: no such sound file'; exit 3"
play "$NOON"
check "a failing player: its message" "klor: NOPE: no such sound file
." "$OUT"
check "a failing player: its status" 3 "$STATUS"
chmod -x "$WORK/bin/klor"
play "$NOON"
check "a player that cannot run: Bad command or file name" "Bad command or file name${CRLF}." "$OUT"
check "a player that cannot run: status 126" 126 "$STATUS"
rm "$WORK/bin/klor"
OUT=$(cd "$WORK/run" && env -u COMSPEC PATH="$WORK/bin" "$KLORDECK" < /dev/null 2>&1; echo ".$?")
check "no player: Bad command or file name" "Bad command or file name${CRLF}.127" "$OUT"
mv "$WORK/klor.saved" "$WORK/bin/klor"

# Past 2^24 lines the count, a single-precision Number, stops growing: with
# 2^24 + 1000 lines the noon pick is the one for a count of 2^24.
lines=$(( (1 << 24) + 1000 ))
capped=$(predicted $((0xEFEFC3)) $(( 1 << 24 )))
uncapped=$(predicted $((0xEFEFC3)) "$lines")
{
    yes $'\r' | head -n $(( capped - 1 ))
    printf 'CAPPED\r\n'
    yes $'\r' | head -n $(( uncapped - capped - 1 ))
    printf 'UNCAPPED\r\n'
    yes $'\r' | head -n $(( lines - uncapped ))
} > "$WORK/run/KLORDECK.DAT"
play "$NOON"
check "2^24 + 1000 lines: the line for a count of 2^24" "[CAPPED][/O]" "$ARGS"

# A missing data file: the report, nothing run.
rm -f "$WORK/run/KLORDECK.DAT"
play "" D
case "$OUT" in
    "${CRLF}File not found in module KLORDECK at address "*) pass "missing file: the report" ;;
    *) fail "missing file: the report, got [$OUT]" ;;
esac
check "missing file: exit status" 53 "$STATUS"
check "missing file: no player" "not run" "$ARGS"

# A base name that would steer the player's command line (a character the
# interpreter acts on, a tab that splits it into words the player would
# take as options, a control byte): nothing runs, no file is made.
for name in "A>B" "A<B" "A|B" $'-oL\tBEEP' $'A\x1b]2;X' $'A\x7f' $'A\nB' $'\x01'; do
    label=$(printf '%q' "$name")  # never the raw bytes on the test's terminal
    data_file 1 2 3 4 5 6 7 8 9 "$name  Sneaky"
    play "$NOON" D
    case "$OUT" in
        "${CRLF}Bad file name in module KLORDECK at address "*) pass "$label: the report" ;;
        *) fail "$label: the report, got [$(printf '%q' "$OUT")]" ;;
    esac
    check "$label: exit status" 64 "$STATUS"
    check "$label: no player" "not run" "$ARGS"
    check "$label: no file made" "KLORDECK.DAT" "$(ls "$WORK/run")"
done

finish
