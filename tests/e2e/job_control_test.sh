# Stopped and continued while a description is typed (kill -TSTP, or the
# uncatchable kill -STOP, then the shell's fg): while the program is stopped
# the terminal is in the mode it was found in; after fg the program has its
# raw mode back (Enter is CR again), the line being typed stands again below
# the shell's job messages with the cursor where it was in the text, and the
# description can be finished. Without a shell to take the terminal (the
# program alone in a pane) a stop and a continue leave the line as it was;
# in a session of its own, with the terminal not its controlling one, a
# stop leaves the raw mode too.
. "$E2E_LIB"
needs tmux dash pgrep

mkdir -p "$WORK/voc"
: > "$WORK/voc/A.VOC"; : > "$WORK/voc/B.VOC"

# "row column" of the cursor, from 1.
cursor_at() { echo "$(($(pane '#{cursor_y}') + 1)) $(($(pane '#{cursor_x}') + 1))"; }
# The cursor on the fourth column of the row that begins with abcX.
cursor_in_text() { [ "$(cursor_at)" = "$(marker_row abcX) 4" ]; }

# A pane of its own, at 80 by 25, running the command line.
new_pane() {
    tmux_cmd kill-server 2> /dev/null
    wait_until 5 server_gone
    tmux_cmd -f /dev/null new-session -d -x 80 -y 25 -s e2e "$1"
}
server_gone() { ! tmux_cmd has-session 2> /dev/null; }

# SHELL SIGNAL: the shell in a pane of its own runs the program; bash puts
# its own mode back when a job stops, dash does not, so under dash the mode
# while stopped is the program's doing.
for job in "bash TSTP" "dash TSTP" "bash STOP"; do
    set -- $job
    name="$1, kill -$2, then fg"
    rm -f "$WORK/voc/KLORDECK.DAT" "$WORK/voc/TEMP.DAT" "$WORK"/found "$WORK"/stopped "$WORK"/status "$WORK"/after
    if [ "$1" = bash ]; then shell="bash --norc --noprofile -i"; else shell="dash -i"; fi
    new_pane "cd '$WORK/voc' && env PS1='$ ' $shell"
    wait_for_screen '\$' 5 > /dev/null
    tmux_type_line "stty -g > '$WORK/found'; env -u COMSPEC '$KLORDECK' CD"
    wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "$name: no description prompt"
    tmux_keys -l 'abcX'
    tmux_keys Left
    wait_until 5 cursor_in_text || fail "$name: the text was not typed: $(tmux_screen)"
    signal_pane_program "$2" "$KLORDECK"
    wait_for_screen "Stopped" 10 > /dev/null || fail "$name: the shell saw no stop: $(tmux_screen)"
    # Written under another name and renamed: the redirection makes the
    # file before stty has written to it.
    tmux_type_line "stty -g > '$WORK/stopped.tmp'; mv '$WORK/stopped.tmp' '$WORK/stopped'"
    wait_for_file "$WORK/stopped" 10 || fail "$name: the shell did not save the mode while stopped"
    [ "$2" = STOP ] ||
        check "$name: while stopped the terminal is as it was found" "$(cat "$WORK/found")" "$(cat "$WORK/stopped")"
    tmux_type_line "fg; echo \$? > '$WORK/status.tmp'; stty -g > '$WORK/after'; mv '$WORK/status.tmp' '$WORK/status'"
    wait_for_screen '^abcX' 10 > /dev/null || fail "$name: the line was not drawn again: $(tmux_screen)"
    check "$name: the line drawn again below the shell's" yes \
        "$([ "$(marker_row abcX)" -gt "$(marker_row '\$ fg')" ] && echo yes)"
    check "$name: the cursor where it was in the text" "$(marker_row abcX) 4" "$(cursor_at)"
    tmux_keys -l 'Y'
    tmux_keys Enter
    wait_for_screen "Description for .Voc file: B" 10 > /dev/null || fail "$name: Enter did not end the entry"
    tmux_keys Enter
    wait_for_file "$WORK/status" 10 || fail "$name: the run did not end"
    check "$name: exit status" 0 "$(cat "$WORK/status")"
    check "$name: the terminal put back" "$(cat "$WORK/found")" "$(cat "$WORK/after")"
    check "$name: the description finished" "abcY" "$(tr -d '\r' < "$WORK/voc/KLORDECK.DAT" | sed -n '1s/^A *//p')"
done

# The shell's kill of a stopped job (SIGTERM, then SIGCONT with the job in
# the background) ends the program: it leaves the terminal's mode to the
# shell, which has it (a change would stop it again on SIGTTOU), and draws
# nothing on the shell's screen.
new_pane "cd '$WORK/voc' && env PS1='$ ' bash --norc --noprofile -i"
wait_for_screen '\$' 5 > /dev/null
rm -f "$WORK"/found "$WORK"/after
tmux_type_line "stty -g > '$WORK/found'; env -u COMSPEC '$KLORDECK' CE"
wait_for_screen "Include in Data File (Y/N): A" 10 > /dev/null || fail "kill %1: no question"
pid=$(pane_process_pid "$KLORDECK")
kill -TSTP "$pid"
wait_for_screen "Stopped" 10 > /dev/null || fail "kill %1: the shell saw no stop: $(tmux_screen)"
tmux_type_line "kill %1"
if wait_until 5 process_gone "$pid"; then pass "kill %1: a stopped program ends"
else fail "kill %1: the program is still there: $(tmux_screen)"; kill -KILL "$pid"; fi
tmux_type_line "stty -g > '$WORK/after'"
wait_for_file "$WORK/after" 10
check "kill %1: the terminal as it was found" "$(cat "$WORK/found")" "$(cat "$WORK/after")"
wait_for_screen "Terminated" 5 > /dev/null || fail "kill %1: the shell saw no SIGTERM: $(tmux_screen)"
check "kill %1: the question still on the screen" 1 "$(tmux_screen | grep -c 'Include in Data File (Y/N): A')"

# The program alone in a pane: its process group is orphaned, so SIGTSTP
# stops nothing, and nobody writes while SIGSTOP holds it.
new_pane "cd '$WORK/voc' && env -u COMSPEC '$KLORDECK' CD; sleep 60"
wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "alone: no description prompt"
tmux_keys -l abc
wait_for_screen '^abc' 5 > /dev/null
# This pane's own run: other tests run the same binary at the same time.
pid=$(pane_process_pid "$KLORDECK CD") || fail "alone: the program's process was not found"
kill -STOP "$pid"; kill -CONT "$pid"; kill -TSTP "$pid"
tmux_keys -l def
wait_for_screen '^abcdef' 5 > /dev/null || fail "alone: the entry did not go on: $(tmux_screen)"
check "alone: the line stays where it was, once" "Description for .Voc file: A|abcdef" \
    "$(tmux_screen | grep -v '^ *$' | tr '\n' '|' | sed 's/|$//')"
kill "$pid"

# In a session of its own (setsid), the terminal only its input and output,
# not its controlling terminal: a SIGTSTP stops nothing, and the program
# keeps its raw mode through it, so Enter still ends the description.
new_pane "cd '$WORK/voc' && setsid env -u COMSPEC '$KLORDECK' CD; sleep 60"
wait_for_screen "Description for .Voc file: A" 10 > /dev/null || fail "own session: no description prompt"
tmux_keys -l abc
wait_for_screen '^abc' 5 > /dev/null
pid=$(pane_process_pid "$KLORDECK CD") || fail "own session: the program's process was not found"
kill -TSTP "$pid"
tmux_keys -l def && tmux_keys Enter
if wait_for_screen "Description for .Voc file: B" 5 > /dev/null; then pass "own session: Enter ends the description"
else fail "own session: Enter ends the description: $(tmux_screen)"; fi
check_contains "own session: the terminal in raw mode again" "-icanon" "$(stty -a -F "$(pane '#{pane_tty}')")"
kill "$pid"

finish
