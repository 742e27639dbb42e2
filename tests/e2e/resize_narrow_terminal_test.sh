# A description typed at 80 columns, then the window narrowed to a width
# from the table and widened back to 80, again and again (tmux, which
# reflows its lines and pushes what no longer fits above the top): after
# every return the text stands once, right below its prompt, with the cursor
# at its end; Home and X then edit its first character, and the description
# is stored as edited. At the narrowest widths the text, with its prompt,
# no longer fits on the screen at all.
. "$E2E_LIB"
needs tmux

mkdir -p "$WORK/voc"
: > "$WORK/voc/A.VOC"
tmux_start
tmux_record_output
tmux_type_line "cd '$WORK/voc'"

WIDTHS="10 11 15 19 20 25 26 27 39 40 41 60 79"
count_of() { tmux_screen | tr -cd "$1" | wc -c; }

for length in 77 160 255; do
    name="$length characters"
    text="S$(printf "%0$((length - 2))d" 0 | tr 0 q)E"
    tmux_cmd resize-window -t e2e -x 80 -y 25
    wait_for_terminal_size 80 25
    rm -f "$WORK/voc/KLORDECK.DAT"
    tmux_run_checked "clear; env -u COMSPEC '$KLORDECK' CD"
    wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "$name: no prompt"
    tmux_keys -l "$text"
    wait_for_screen 'qE' 10 > /dev/null || fail "$name: the text was not echoed"
    p=$(marker_row 'Description for .Voc file: A')
    # The cursor after the last character: a full row shows it at column 1
    # of the next.
    end="$((length % 80)),$((p + length / 80))"
    for width in $WIDTHS; do
        resize_and_wait "$width" 25 "$name, at $width"
        resize_and_wait 80 25 "$name, back from $width"
        check "$name, back from $width: the prompt" "$p" "$(marker_row 'Description for .Voc file: A')"
        check "$name, back from $width: the text starts below it" "Sqqqq" "$(row $((p + 1)) | cut -c1-5)"
        check "$name, back from $width: one copy" "$((length - 2)) 1 1" "$(count_of q) $(count_of S) $(count_of E)"
        check "$name, back from $width: the cursor at the end" "$end" "$(cursor)"
    done
    tmux_keys Home
    tmux_keys -l X
    wait_for_screen '^Xqqq' 10 > /dev/null || fail "$name: Home and X were not shown"
    check "$name: X overwrote the first character" "1 0" "$(count_of X) $(count_of S)"
    check "$name: the cursor after X" "1,$p" "$(cursor)"
    tmux_keys Enter
    check_ended "$name" 0
    check "$name: the description is stored as edited" "$(hex_printf 'A  X%s\r\n' "${text:1}")" \
        "$(hex_of "$WORK/voc/KLORDECK.DAT")"
done

finish
