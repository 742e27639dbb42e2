# A disk that fills (a file-size limit, whose signal the program ignores)
# gives "Disk full" and leaves every file as it was before the run; a
# running program's file opened for output is a sharing violation.
. "$E2E_LIB"
: "${FILE_PROBE:?FILE_PROBE must name the built file probe}"

probe() { (cd "$WORK" && "$FILE_PROBE" "$@") > "$WORK/out" 2>&1; echo $? > "$WORK/status"; }
report() { tr -d '\r' < "$WORK/out" | sed -n 's/ in module KLORDECK at address .*//p'; }

# ulimit -f counts blocks of 1,024 bytes: two buffers fit, the third not.
printf 'OLD  hand-typed\r\n' > "$WORK/KLORDECK.DAT"
(ulimit -f 1; probe out 2 KLORDECK.DAT fill 2 1500 close 2)
check "full at the close: report" "Disk full" "$(report)"
check "full at the close: not killed by the file-size signal" "no" "$([ "$(cat "$WORK/status")" -gt 128 ] && echo yes || echo no)"
check "full at the close: the old data file stays" "$(hex_printf 'OLD  hand-typed\r\n')" \
    "$(hex_of "$WORK/KLORDECK.DAT")"

rm -f "$WORK/KLORDECK.DAT"
(ulimit -f 1; probe out 1 FIRST.DAT print 1 "kept line" out 2 KLORDECK.DAT fill 2 1600 print 1 "never")
check "full at a print: report" "Disk full" "$(report)"
check "full at a print: no file is made, the other one neither" "no no" \
    "$(exists "$WORK/KLORDECK.DAT") $(exists "$WORK/FIRST.DAT")"
check "full at a print: no scratch file is left" "" "$(cd "$WORK" && ls | grep unfinished)"

cp "$(command -v sleep)" "$WORK/BUSY.EXE"
"$WORK/BUSY.EXE" 30 &
busy=$!
wait_until 10 output_is "$WORK/BUSY.EXE" readlink "/proc/$busy/exe" || fail "BUSY.EXE did not start"
probe out 2 busy.exe
kill "$busy" 2>/dev/null
wait "$busy" 2>/dev/null
check "running program's file opened for output" "Permission denied" "$(report)"

finish
