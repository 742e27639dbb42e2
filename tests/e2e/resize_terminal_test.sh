# A window resized while a description is typed (tmux, from 80x25 to 40x10
# and on to 120x25): line entry draws its whole text again at the new width
# where the terminal moved it, the text stands once on the screen, editing
# goes on at the right places, and the description typed is stored whole.
# Near the top of the window and with the entry on its last row.
. "$E2E_LIB"
needs tmux

mkdir -p "$WORK/voc"
: > "$WORK/voc/A.VOC"
tmux_start
tmux_record_output
tmux_type_line "cd '$WORK/voc'"

TEXT="S$(printf '%060d' 0 | tr 0 q)E"  # 62 characters
rows_with_q() { tmux_screen | grep -c q; }

for lines in 5 30; do
    name="after $lines lines"
    tmux_cmd resize-window -t e2e -x 80 -y 25
    wait_for_terminal_size 80 25
    rm -f "$WORK/voc/KLORDECK.DAT"
    tmux_run_checked "clear; for i in \$(seq 1 $lines); do echo line\$i; done; env -u COMSPEC '$KLORDECK' CD"
    wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "$name: no prompt"
    tmux_keys -l "$TEXT"
    wait_for_screen 'qE$' 10 > /dev/null || fail "$name: the text was not echoed"

    resize_and_wait 40 10 "$name, 40x10"
    tmux_keys Home IC
    tmux_keys -l '>> '
    wait_for_screen '^>> Sq' 10 > /dev/null || fail "$name, 40x10: the insertion was not shown"
    r=$(marker_row '>> Sq')
    check "$name, 40x10: the edited text fills its first row" ">> S$(printf '%036d' 0 | tr 0 q)" \
        "$(row "$r")"
    check "$name, 40x10: and goes on on the next" "$(printf '%024d' 0 | tr 0 q)E" \
        "$(row $((r + 1)))"
    check "$name, 40x10: no other copy on the screen" 2 "$(rows_with_q)"
    check "$name, 40x10: the prompt right above it" "Description for .Voc file: A" \
        "$(row $((r - 1)))"
    check "$name, 40x10: the cursor after the insertion" "3,$((r - 1))" "$(cursor)"

    resize_and_wait 120 25 "$name, 120x25"
    tmux_keys End
    tmux_keys -l Z
    wait_for_screen 'qEZ' 10 > /dev/null || fail "$name, 120x25: Z was not shown"
    r=$(marker_row '>> Sq')
    check "$name, 120x25: the text stands on one row" ">> ${TEXT}Z" "$(row "$r")"
    check "$name, 120x25: no other copy on the screen" 1 "$(rows_with_q)"
    check "$name, 120x25: the cursor after Z" "66,$((r - 1))" "$(cursor)"

    tmux_keys Enter
    check_ended "$name" 0
    check "$name: the description is stored whole" "$(hex_printf 'A  >> %sZ\r\n' "$TEXT")" \
        "$(hex_of "$WORK/voc/KLORDECK.DAT")"
done

# A resize while a question waits: the next question takes the new size and
# follows right below the first, where the terminal moved it.
: > "$WORK/voc/B.VOC"
tmux_cmd resize-window -t e2e -x 80 -y 25
wait_for_terminal_size 80 25
tmux_run_checked "clear; for i in \$(seq 1 30); do echo line\$i; done; env -u COMSPEC '$KLORDECK' CE"
wait_for_screen '^Include in Data File (Y/N): A' 10 > /dev/null || fail "question: no first question"
tmux_cmd resize-window -t e2e -x 30 -y 10
wait_for_terminal_size 30 10
tmux_keys n
wait_for_screen '^B *$' 10 > /dev/null || fail "question: no second question"
r=$(($(marker_row 'B *$') - 1))
check "question at 30x10: the first question right above the second" \
    "Include in Data File (Y/N): A" "$(row $((r - 2)))"
check "question at 30x10: the second question's prompt" "Include in Data File (Y/N):" \
    "$(row "$r")"
check "question at 30x10: its name does not fit on the row and starts the next" "B" \
    "$(row $((r + 1)))"
tmux_keys n
check_ended "question" 0

finish
