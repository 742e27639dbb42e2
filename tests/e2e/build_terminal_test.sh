# Build mode at a real terminal: the questions wait for Y or N without echo,
# descriptions are typed with the line editor, Ctrl-C ends a description with
# "*Break*", and a built file plays back.
. "$E2E_LIB"

mkdir -p "$WORK/voc"
: > "$WORK/voc/A.VOC"; : > "$WORK/voc/B.VOC"
tmux_start
tmux_type_line "cd '$WORK/voc'"

# Sends keys one group at a time, as a person types them.
type_keys() { for key in "$@"; do tmux_keys "$key"; sleep 0.05; done; }

printf 'OLD  hand-typed\r\n' > "$WORK/voc/KLORDECK.DAT"
tmux_run_checked "env -u COMSPEC '$KLORDECK' cb"
wait_for_screen "Include in Data File (Y/N): A" 10 > /dev/null || fail "no question for A"
type_keys C-c x Escape Up
sleep 0.3
screen=$(tmux_screen)
check "Ctrl-C and other keys do not end the question" no "$([ -e "$WORK/status" ] && echo yes || echo no)"
check "nothing typed at the question is echoed" \
    "Include in Data File (Y/N): A" "$(echo "$screen" | grep 'Include' | sed 's/ *$//')"
type_keys y
wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "no description prompt for A"
# "hllo", back to the second place, insert "e": hello
type_keys -l hllo Home Right Insert -l e Enter
wait_for_screen "Include in Data File (Y/N): B" 10 > /dev/null || fail "no question for B"
type_keys Y
wait_for_screen "Description for .Voc file: B" 10 > /dev/null || fail "no description prompt for B"
type_keys -l oops C-c
if wait_for_screen 'oops\*Break\*' 10 > /dev/null; then pass "*Break* stands right after the typed text"
else fail "no *Break*: $(tmux_screen)"; fi
wait_for_screen "Hit any key to return to system" 10 > /dev/null || fail "no prompt after the break"
sleep 0.3
type_keys x
wait_for_file "$WORK/status" 10 || fail "the program did not end"
check "break: exit status" 130 "$(cat "$WORK/status")"
check "break: terminal settings put back" "$(cat "$WORK/before")" "$(cat "$WORK/after")"
check "after the break the old data file is left as it was" \
    "$(printf 'OLD  hand-typed\r\n' | od -An -v -tx1 | tr -d ' \n')" "$(hex_of "$WORK/voc/KLORDECK.DAT")"
check "the listing file stays after the break" yes "$([ -e "$WORK/voc/TEMP.DAT" ] && echo yes || echo no)"

# A break during the very first description leaves only its name part.
tmux_run_checked "env -u COMSPEC '$KLORDECK' CD"
wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "no first description prompt"
type_keys -l abc C-c
wait_for_screen "Hit any key" 10 > /dev/null || fail "no prompt after the first break"
sleep 0.3
type_keys x
wait_for_file "$WORK/status" 10 || fail "the program did not end"
check "first description broken: the old data file is left as it was" \
    "$(printf 'OLD  hand-typed\r\n' | od -An -v -tx1 | tr -d ' \n')" "$(hex_of "$WORK/voc/KLORDECK.DAT")"

# Round trip: descriptions typed into a build, then play mode under a frozen
# clock picks the predicted entry (noon, two entries: the second) and shows
# its description before the player runs.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "[%%s]" "$@" > "%s/klor.args"\n' "$WORK" > "$WORK/bin/klor"
chmod +x "$WORK/bin/klor"
cd "$WORK/voc" && rm -f TEMP.DAT KLORDECK.DAT
printf 'first sound\r\nsecond sound\r\n' | env -u COMSPEC "$KLORDECK" CD > /dev/null
out=$(env -u COMSPEC PATH="$WORK/bin:$PATH" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    faketime -f '@2026-12-23 12:00:00 i0.0' "$KLORDECK" D < /dev/null)
check "round trip: the description of the picked entry" "  second sound" "$(echo "$out" | tr -d '\r')"
check "round trip: the player gets the base name" "[B][/O]" "$(cat "$WORK/klor.args" 2>/dev/null)"

finish
