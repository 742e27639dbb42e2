# A hang-up without SIGHUP: the program in a session of its own (setsid)
# gets no signal when its terminal goes away, so a read that gives the end
# of the input or EIO is the hang-up, and so is a poll that reports it
# while a command runs. At every wait for a key (a question, a description,
# the console prompt) and at the player the program must end as on SIGHUP,
# and the old list stays, instead of waiting on a terminal that is gone.
. "$E2E_LIB"
needs tmux setsid nohup

printf -v OLD_LIST 'OLD  hand-typed\r\n'
mkdir -p "$WORK/voc" "$WORK/empty"
: > "$WORK/voc/A.VOC"; : > "$WORK/voc/B.VOC"

# A program that spins instead of ending outlives the tmux server: the shell
# that setsid starts writes its pid to $WORK/session, the process group of the
# whole session, which is killed when the program did not end (and at exit).
end_session() {
    [ -s "$WORK/session" ] && kill -KILL -- "-$(cat "$WORK/session")" 2> /dev/null
    rm -f "$WORK/session"
}
trap 'end_session; cleanup' EXIT

# close_terminal NAME: closes the pane's terminal (tmux goes) and checks
# that the program in its session ends by itself; one that does not is killed.
close_terminal() {
    tmux_cmd kill-server
    if wait_for_file "$WORK/status" 10; then pass "$1: the program ends"; rm -f "$WORK/session"
    else fail "$1: the program is still running"; end_session; fi
}

# hang_up_at FOLDER LETTERS PROMPT EXPECTED_STATUS: runs klordeck in a
# session of its own at the pane, waits for the prompt, closes the terminal.
hang_up_at() {
    local folder=$1 letters=$2 prompt=$3 expected=$4 name="hang-up at \"$3\""
    printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
    rm -f "$WORK/status" "$WORK/session"
    tmux_start
    tmux_type_line "cd '$folder' && setsid -w sh -c \"echo \\\$\\\$ > '$WORK/session'; env -u COMSPEC '$KLORDECK' $letters; echo \\\$? > '$WORK/status'\""
    wait_for_screen "$prompt" 10 > /dev/null || fail "$name: no prompt: $(tmux_screen)"
    close_terminal "$name"
    check "$name: exit status as on SIGHUP" "$expected" "$(cat "$WORK/status" 2>/dev/null)"
    file_holds "$name: the old list byte for byte" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"
}

hang_up_at "$WORK/voc" CE "Include in Data File (Y/N): A" 129
hang_up_at "$WORK/voc" CD "Description for .Voc file: A" 129
hang_up_at "$WORK/empty" "" "Hit any key to return to system" 129

# While the player plays the program watches the terminal: once it has gone
# the player gets SIGHUP, or SIGKILL a few seconds later when it takes no
# notice of SIGHUP, and the program ends with 129 when the player has.
mkdir -p "$WORK/run" "$WORK/bin"
printf 'ONE  first\r\nTWO  second\r\n' > "$WORK/run/KLORDECK.DAT"
for player in "exec sleep 300" "trap '' HUP; exec sleep 300"; do
    name="hang-up while the player runs ($player)"
    stub_script "$WORK/bin/klor" "echo \$\$ > '$WORK/player'; $player"
    rm -f "$WORK/status" "$WORK/session" "$WORK/player"
    tmux_start
    tmux_type_line "cd '$WORK/run' && setsid -w sh -c \"echo \\\$\\\$ > '$WORK/session'; env -u COMSPEC PATH='$WORK/bin:$PATH' '$KLORDECK'; echo \\\$? > '$WORK/status'\""
    wait_for_file "$WORK/player" 10 || fail "$name: the player did not start"
    close_terminal "$name"
    check "$name: exit status as on SIGHUP" 129 "$(cat "$WORK/status" 2>/dev/null)"
    check "$name: the player has ended" yes "$(process_gone "$(cat "$WORK/player")" && echo yes)"
done

# Under nohup (SIGHUP ignored from the start) closing the terminal stops
# nothing: the player plays to its end, and the program ends as it does.
name="nohup, the terminal closed while the player runs"
stub_script "$WORK/bin/klor" "echo \$\$ > '$WORK/player'; sleep 2; echo played > '$WORK/played'"
rm -f "$WORK/status" "$WORK/player" "$WORK/played"
tmux_start
tmux_type_line "cd '$WORK/run' && nohup sh -c \"env -u COMSPEC PATH='$WORK/bin:$PATH' '$KLORDECK'; echo \\\$? > '$WORK/status'\" > /dev/null 2>&1 &"
wait_for_file "$WORK/player" 10 || fail "$name: the player did not start"
tmux_cmd kill-server
wait_for_file "$WORK/status" 10 || fail "$name: the program did not end"
check "$name: the player played to its end" played "$(cat "$WORK/played" 2>/dev/null)"
check "$name: exit status" 0 "$(cat "$WORK/status" 2>/dev/null)"

finish
