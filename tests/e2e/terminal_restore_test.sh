# The terminal is put back exactly as it was found after every ending.
. "$E2E_LIB"
needs tmux

tmux_start
# A one-line data file: play mode prints the format help and ends normally.
printf 'BEEP\r\n' > "$WORK/KLORDECK.DAT"
tmux_run_checked "'$KLORDECK' XD"
check_ended "normal end" 0

finish
