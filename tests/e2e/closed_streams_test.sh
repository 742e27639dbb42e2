# Standard handles closed by the caller (`<&-`, `>&-`, `2>&-`): each is
# /dev/null to the program and to the commands it runs, never a file or pipe
# of the program's own that happened to take its number. A closed input is
# the end of the input: a description ends with "Input past end of file"
# at once instead of waiting for ever, and the old list stays.
. "$E2E_LIB"
needs tmux

printf -v OLD_LIST 'OLD  hand-typed\r\n'
mkdir -p "$WORK/voc" "$WORK/bin" "$WORK/run"
: > "$WORK/voc/A.VOC"
printf 'ONE  first\r\nTWO  second\r\n' > "$WORK/run/KLORDECK.DAT"

# Without a terminal: the description at once reads the end of the input.
printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
OUT=$(cd "$WORK/voc" && timeout 10 env -u COMSPEC "$KLORDECK" CD <&- 2>&1; echo ".$?")
check "closed input: exit status 62" 62 "${OUT##*.}"
check_contains "closed input: Input past end of file" "Input past end of file" "$OUT"
file_holds "closed input: the old list byte for byte" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"

# The player finds /dev/null on the handles that were closed.
stub_script "$WORK/bin/klor" "h=\$(readlink /proc/\$\$/fd/0 /proc/\$\$/fd/1 /proc/\$\$/fd/2); echo \$h > '$WORK/handles'"
(cd "$WORK/run" && env -u COMSPEC PATH="$WORK/bin:$PATH" "$KLORDECK" <&- >&- 2>&-)
check "closed handles: the player's are /dev/null" "/dev/null /dev/null /dev/null" \
    "$(cat "$WORK/handles")"

# At a terminal, input and output closed: nothing shown or read back as typed.
tmux_start
printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
tmux_run_checked "cd '$WORK/voc' && env -u COMSPEC '$KLORDECK' CD <&- >&-"
check_ended "closed input and output at a terminal" 62
check "closed input and output: neither the prompt nor the report on the screen" "" \
    "$(tmux_screen | grep -e 'Description' -e 'Input past')"
file_holds "closed input and output: the old list byte for byte" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"

finish
