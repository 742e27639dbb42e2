# The keyboard with standard input redirected: bytes taken as they are, one
# line entry per CR (the LF after it has no effect), "Input past end of
# file" for a last line without CR, the normal end when key poll runs out of
# input, and nothing echoed when standard output is redirected as well.
# KEYBOARD_PROBE runs line entry and key poll as build mode does.
. "$E2E_LIB"
: "${KEYBOARD_PROBE:?KEYBOARD_PROBE must name the keyboard_probe test program}"

P="$KEYBOARD_PROBE"
OUT="$WORK/out"

# run INPUT ACTIONS...: the probe with INPUT (printf format) on standard
# input and standard output in $WORK/stdout; its status in $status.
run() {
    local input=$1
    shift
    rm -f "$OUT"
    printf "$input" | "$P" "$OUT" "$@" > "$WORK/stdout" 2>&1
    status=$?
}

run 'abc\r\ndef\r\n' line line
check "CR LF: two entries, the LF no key of the second" "line 616263 line 646566 " "$(tr '\n' ' ' < "$OUT")"
check "CR LF: nothing echoed, the texts with their line breaks" "$(hex_printf 'abc\r\ndef\r\n')" "$(hex_of "$WORK/stdout")"
check "CR LF: exit status" 0 "$status"

run 'abc\r\nxyz' line line
check "a last line without CR: the first entry" "line 616263 " "$(tr '\n' ' ' < "$OUT")"
report=$(hex_printf 'abc\r\n\r\nInput past end of file in module KLORDECK at address ')
check "a last line without CR: Input past end of file" "$report" "$(hex_of "$WORK/stdout" | cut -c1-${#report})"

run 'a\375\000b\033cd\r' line
check "FDh kept, 00h as FEh, Esc erases" "line 6364 " "$(tr '\n' ' ' < "$OUT")"

run 'a\032b\r' line
check "1Ah rings the bell and is not stored" "line 6162 " "$(tr '\n' ' ' < "$OUT")"

run 'ab\003cd\r' line
check "03h is the break" "*Break*" "$(cat "$WORK/stdout")"
check "... and the text is lost" "" "$(cat "$OUT" 2>/dev/null)"

run 'y\000' poll poll poll poll
check "key poll: bytes as they are, then the normal end" "poll 79 poll 00 " "$(tr '\n' ' ' < "$OUT")"
check "key poll: nothing written at the end" "" "$(cat "$WORK/stdout")"
check "key poll: exit status" 0 "$status"

finish
