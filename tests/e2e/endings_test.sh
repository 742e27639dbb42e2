# The endings at a real terminal: the run-time error report with its console
# prompt, no prompt when a handle is redirected, the signals that end the
# program (at the prompt, and every terminating one at a build question),
# and the terminal put back exactly after each of them.
. "$E2E_LIB"
needs tmux pgrep

mkdir -p "$WORK/empty"
tmux_start
tmux_type_line "cd '$WORK/empty'"
pane_tty=$(pane '#{pane_tty}')

# An error at the console: the report, then the prompt that waits for a key.
tmux_run_checked "'$KLORDECK'"
if wait_for_screen "Hit any key to return to system" 10 > "$WORK/screen"; then
    pass "the prompt follows the report at the console"
else
    fail "no console prompt: $(cat "$WORK/screen")"
fi
check_contains "the report names the error and the module" \
    "File not found in module KLORDECK at address " "$(cat "$WORK/screen")"
mode=$(stty -a -F "$pane_tty")
check_contains "while it waits the terminal is in raw mode: no signals" "-isig" "$mode"
check_contains "while it waits the terminal is in raw mode: no line editing" "-icanon" "$mode"
# Nothing but a key ends the wait: a second after the prompt, well past its
# pause, the program still runs. The second is what is tested.
sleep 1
check "the prompt waits for a key" no "$(exists "$WORK/status")"
answer_console_prompt "error end" Space
check_ended "error end" 53

# Signals during the wait end the program through its endings.
for signal in TERM HUP; do
    tmux_run_checked "'$KLORDECK'"
    wait_for_screen "Hit any key" 10 > /dev/null || fail "SIG$signal: no prompt"
    signal_pane_program "$signal" "$KLORDECK" || fail "SIG$signal: no process"
    check_ended "SIG$signal" "$((128 + $(kill -l "$signal")))"
done

# Every signal that would end a process ends the program through its
# endings at a build question too: the terminal and the old list as found.
mkdir -p "$WORK/voc"
: > "$WORK/voc/A.VOC"
tmux_type_line "cd '$WORK/voc'"
for signal in USR1 USR2 ALRM VTALRM PROF XCPU TERM QUIT; do
    printf 'OLD  kept\r\n' > "$WORK/voc/KLORDECK.DAT"
    tmux_run_checked "env -u COMSPEC '$KLORDECK' CE"
    wait_for_screen "Include in Data File" 10 > /dev/null || fail "SIG$signal: no question"
    signal_pane_program "$signal" "$KLORDECK" || fail "SIG$signal: no process"
    check_ended "SIG$signal at a question" "$((128 + $(kill -l "$signal")))"
    check "SIG$signal at a question: the old list kept" "OLD  kept" "$(tr -d '\r' < "$WORK/voc/KLORDECK.DAT")"
done
tmux_type_line "cd '$WORK/empty'"

# A SIGINT stands for Ctrl-Break: at the prompt it counts as a key press.
tmux_run_checked "'$KLORDECK'"
wait_for_screen "Hit any key" 10 > /dev/null || fail "SIGINT: no prompt"
# Like a key, a SIGINT during the pause is thrown away: it is sent again
# until one comes after the pause (the program takes SIGINT to its end).
until_ended 10 signal_pane_program INT "$KLORDECK" || fail "SIGINT did not end the wait"
check "SIGINT at the prompt: the error's status" 53 "$(cat "$WORK/status")"

# With either handle redirected there is no prompt and no wait.
tmux_run_checked "'$KLORDECK' > '$WORK/report'"
wait_for_file "$WORK/status" 5 || fail "redirected output: the program waited"
check "redirected output: exit status" 53 "$(cat "$WORK/status")"
report=$(cat "$WORK/report")
pattern=$'^\r\nFile not found in module KLORDECK at address [0-9A-F]{4}:[0-9A-F]{4}\r$'
if [[ "$report" =~ $pattern ]] && [ "$(wc -c < "$WORK/report")" -eq 58 ]; then
    pass "redirected output: the report's exact bytes"
else
    fail "redirected output: report was [$(od -An -c "$WORK/report")]"
fi
tmux_run_checked "'$KLORDECK' < /dev/null"
check_ended "redirected input" 53

finish
