# Build mode at a real terminal: the questions wait for Y or N without echo,
# descriptions are typed with the line editor, Ctrl-C ends a description with
# "*Break*", and a built file plays back.
. "$E2E_LIB"
needs tmux faketime

mkdir -p "$WORK/voc"
: > "$WORK/voc/A.VOC"; : > "$WORK/voc/B.VOC"
tmux_start
tmux_type_line "cd '$WORK/voc'"

# Sends keys one group at a time, as a person types them: the pause between
# them is part of the test (the keys come one by one, not as one burst).
type_keys() { for key in "$@"; do tmux_keys "$key"; sleep 0.05; done; }

printf -v OLD_LIST 'OLD  hand-typed\r\n'
printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
# In a shell's loop: the break, after its key wait, stops the loop too.
rm -f "$WORK/rounds"
tmux_run_checked "for i in 1 2; do env -u COMSPEC '$KLORDECK' cb; echo \$i >> '$WORK/rounds'; done"
wait_for_screen "Include in Data File (Y/N): A" 10 > /dev/null || fail "no question for A"
# Keys that answer nothing, then y: the description prompt that y brings
# shows that the question took the others and went on waiting.
type_keys C-c x Escape Up y
wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "no description prompt for A"
check "Ctrl-C and other keys do not end the question" no "$(exists "$WORK/status")"
check "nothing typed at the question is echoed" \
    "Include in Data File (Y/N): A" "$(tmux_screen | grep 'Include' | sed 's/ *$//')"
# "hllo", back to the second place, insert "e": hello
type_keys -l hllo Home Right Insert -l e Enter
wait_for_screen "Include in Data File (Y/N): B" 10 > /dev/null || fail "no question for B"
type_keys Y
wait_for_screen "Description for .Voc file: B" 10 > /dev/null || fail "no description prompt for B"
type_keys -l oops C-c
if wait_for_screen 'oops\*Break\*' 10 > /dev/null; then pass "*Break* stands right after the typed text"
else fail "no *Break*: $(tmux_screen)"; fi
answer_console_prompt "break" Space
check_ended "break" 130
check "the break stops the shell's loop" no "$(exists "$WORK/rounds")"
file_holds "after the break the old data file is left as it was" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"
check "the listing file stays after the break" yes "$(exists "$WORK/voc/TEMP.DAT")"

# A break during the very first description leaves only its name part.
tmux_run_checked "env -u COMSPEC '$KLORDECK' CD"
wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "no first description prompt"
type_keys -l abc C-c
answer_console_prompt "first description broken" Space
check_ended "first description broken" 130
file_holds "first description broken: the old data file is left as it was" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"

# Round trip: descriptions typed into a build, then play mode under a frozen
# clock picks the predicted entry (noon, two entries: the second) and shows
# its description before the player runs.
mkdir -p "$WORK/bin"
stub_script "$WORK/bin/klor" "printf '[%s]' \"\$@\" > '$WORK/klor.args'"
cd "$WORK/voc" && rm -f TEMP.DAT KLORDECK.DAT
printf 'first sound\r\nsecond sound\r\n' | env -u COMSPEC "$KLORDECK" CD > /dev/null
out=$(env -u COMSPEC PATH="$WORK/bin:$PATH" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    faketime -f '@2026-12-23 12:00:00 i0.0' "$KLORDECK" D < /dev/null)
check "round trip: the description of the picked entry" "  second sound" "$(echo "$out" | tr -d '\r')"
check "round trip: the player gets the base name" "[B][/O]" "$(cat "$WORK/klor.args" 2>/dev/null)"

finish
