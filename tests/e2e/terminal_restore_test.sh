# The terminal is put back exactly as it was found after every ending.
. "$E2E_LIB"

tmux_start
# A one-line data file: play mode prints the format help and ends normally.
printf 'BEEP\r\n' > "$WORK/KLORDECK.DAT"
tmux_run_checked "'$KLORDECK' XD"
wait_for_file "$WORK/status" 10 || fail "klordeck did not end"
check "normal end: exit status" 0 "$(cat "$WORK/status")"
check "normal end: terminal settings put back" "$(cat "$WORK/before")" "$(cat "$WORK/after")"

finish
