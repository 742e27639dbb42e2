# Where the program's first line goes at a real terminal (tmux, 80 by 25):
# right below what the shell printed before it, with none of those lines lost
# and no empty row between, from several start rows, in all three asking
# sub-modes of build mode and in play mode's description, also with
# standard output or standard input redirected. On the last row the window
# scrolls once, and each later line break scrolls it once more.
. "$E2E_LIB"
needs tmux

mkdir -p "$WORK/voc" "$WORK/bin"
: > "$WORK/voc/A.VOC"
stub_script "$WORK/bin/klor" 'exit 0'
tmux_start
tmux_type_line "cd '$WORK/voc'"

run="env -u COMSPEC PATH='$WORK/bin':\$PATH '$KLORDECK'"

# The row where a first line printed with the cursor on row $1 ends up once
# $2 line breaks have followed it (row 25 is left out of the window).
first_row() {
    local r=$(($1 < 24 ? $1 : 24))
    [ $((r + $2)) -gt 24 ] && r=$((24 - $2))
    echo "$r"
}

# check_above NAME LINES ROW: rows 1 to ROW-1 hold the last of the LINES
# lines the shell printed, in order, the last right above ROW.
check_above() {
    local expected="" i
    for ((i = $2 - $3 + 2; i <= $2; i++)); do expected="$expected${expected:+
}line$i"; done
    check "$1: the shell's lines right above it" "$expected" "$(tmux_screen | head -n $(($3 - 1)) | sed 's/ *$//')"
}

# check_first NAME TEXT ROW LINES: the program's first line is TEXT, on
# ROW, with the shell's last lines right above it.
check_first() {
    check "$1: its row" "$2" "$(row "$3")"
    check_above "$1" "$4" "$3"
}

# start LINES COMMAND: the shell clears the pane, prints LINES lines and
# runs the command, so that the cursor starts on row LINES+1 (row 25 for 30).
start() {
    rm -f "$WORK/voc/KLORDECK.DAT" "$WORK/out"
    tmux_run_checked "clear; for i in \$(seq 1 $1); do echo line\$i; done; $2"
}

for lines in 0 5 23 30; do
    start_row=$((lines < 24 ? lines + 1 : 25))
    at=$(first_row "$start_row" 1)

    name="CE from row $start_row"
    start "$lines" "$run CE"
    wait_for_screen '^Include in Data File (Y/N): A' 10 > /dev/null || fail "$name: no question"
    check_first "$name" "Include in Data File (Y/N): A" "$at" "$lines"
    tmux_keys n
    check_ended "$name" 0

    name="CD from row $start_row"
    start "$lines" "$run CD"
    wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "$name: no prompt"
    tmux_keys -l hi
    wait_for_screen '^hi' 10 > /dev/null || fail "$name: no echo"
    check_first "$name" "Description for .Voc file: A" "$at" "$lines"
    check "$name: the entry on the row below" "hi" "$(row $((at + 1)))"
    tmux_keys Enter
    check_ended "$name" 0

    name="CB from row $start_row"
    start "$lines" "$run CB"
    wait_for_screen '^Include in Data File (Y/N): A' 10 > /dev/null || fail "$name: no question"
    check_first "$name" "Include in Data File (Y/N): A" "$at" "$lines"
    tmux_keys y
    wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "$name: no prompt"
    include_row=$(tmux_screen | grep -n '^Include' | cut -d: -f1)
    check "$name: the description prompt right below the question" \
        "Description for .Voc file: A" "$(row $((include_row + 1)))"
    tmux_keys -l hi
    tmux_keys Enter
    check_ended "$name" 0

    name="play mode's description from row $start_row"
    printf 'ONE  a sound\r\nTWO  a sound\r\n' > "$WORK/voc/KLORDECK.DAT"
    tmux_run_checked "clear; for i in \$(seq 1 $lines); do echo line\$i; done; $run D"
    check_ended "$name" 0
    # The run has ended, but the pane may not show its last line yet.
    wait_for_screen '^  a sound' 10 > /dev/null
    check_first "$name" "  a sound" "$at" "$lines"

    # Standard output redirected: the prompt goes there, the echo of the
    # typing stands where the cursor is.
    name="CD > file from row $start_row"
    echo_at=$(first_row "$start_row" 0)
    start "$lines" "$run CD > '$WORK/out'"
    wait_until 10 grep -qs Description "$WORK/out" || fail "$name: no prompt in the file"
    tmux_keys -l hi
    wait_for_screen '^hi' 10 > /dev/null || fail "$name: no echo"
    check_first "$name" "hi" "$echo_at" "$lines"
    tmux_keys Enter
    check_ended "$name" 0

    # Standard input redirected: Y, a description ended by CR.
    name="CB < input from row $start_row"
    block_at=$(first_row "$start_row" 3)
    start "$lines" "printf 'Ydesc\\r' | $run CB"
    check_ended "$name" 0
    wait_for_screen '^desc *$' 10 > /dev/null
    check_first "$name" "Include in Data File (Y/N): A" "$block_at" "$lines"
    check "$name: the prompt below it" "Description for .Voc file: A" "$(row $((block_at + 1)))"
    check "$name: the echo below that" "desc" "$(row $((block_at + 2)))"
done

finish
