# The keyboard at a real terminal (tmux, 80 by 25): keys as the terminal
# sends them give the text that line entry edits and the keys that key poll
# answers; Ctrl-C and a SIGINT end line entry with "*Break*" but are passed
# over by key poll; with standard output redirected only the finished text
# goes there; the terminal's mode is put back after every run.
# KEYBOARD_PROBE runs line entry and key poll as build mode does.
. "$E2E_LIB"
: "${KEYBOARD_PROBE:?KEYBOARD_PROBE must name the keyboard_probe test program}"

export LC_ALL=C.UTF-8
tmux_start
P="$KEYBOARD_PROBE"
OUT="$WORK/out"

# Starts the probe at the pane's shell and waits until it asks.
start_probe() {
    rm -f "$OUT"
    tmux_run_checked "$1"
    wait_for_screen "$2" 10 >/dev/null || fail "the probe did not ask: $1"
    sleep 0.2
}
ended() {
    wait_for_file "$WORK/status" 10 || { fail "$1: the probe did not end"; return; }
    check "$1: terminal settings put back" "$(cat "$WORK/before")" "$(cat "$WORK/after")"
}
recorded() { cat "$OUT" 2>/dev/null | tr '\n' ' '; }
keys() { tmux_keys "$@"; sleep 0.1; }
# The console prompt discards keys typed during its pause: answer after it.
answer_prompt() {
    wait_for_screen 'Hit any key to return to system' 5 >/dev/null || fail "$1: no console prompt"
    sleep 0.5
    keys Space
}

# --- line entry with the editing keys -------------------------------------
start_probe "'$P' '$OUT' println=Describe: line line" "Describe:"
keys -l "hello world"
keys C-Left IC
keys -l "big "
keys End
keys -l "!"
keys F1 Up Enter
keys -l "xyz"
keys Escape
sleep 0.2  # a lone Esc is told from a sequence by the pause after it
keys -l "cafe"
keys BSpace
keys -l "é"
keys Tab Enter
ended "editing"
check "word left, Ins, End, F1 and Up" \
    "line $(printf 'hello big world!' | od -An -tx1 | tr -d ' \n')" "$(sed -n 1p "$OUT" 2>/dev/null)"
check "Esc, Backspace, UTF-8 and Tab" "line 6361668220202020" "$(sed -n 2p "$OUT" 2>/dev/null)"

# --- Ctrl-C and SIGINT in line entry ---------------------------------------
start_probe "'$P' '$OUT' println=Describe: line" "Describe:"
keys -l "abc"
keys C-c
wait_for_screen '\*Break\*' 5 >/dev/null || fail "Ctrl-C: no *Break* on the screen"
answer_prompt "Ctrl-C"
ended "Ctrl-C"
check "Ctrl-C: the text is lost" "" "$(recorded)"

start_probe "'$P' '$OUT' println=Describe: line" "Describe:"
keys -l "abc"
kill -INT "$(pane_process_pid keyboard_probe)"
wait_for_screen '\*Break\*' 5 >/dev/null || fail "SIGINT: no *Break* on the screen"
answer_prompt "SIGINT"
ended "SIGINT"
check "SIGINT: the text is lost" "" "$(recorded)"

# --- key poll -------------------------------------------------------------
start_probe "'$P' '$OUT' println=Include: poll poll poll poll poll" "Include:"
keys -l "y"
keys F1
keys C-c
kill -INT "$(pane_process_pid keyboard_probe)"  # Ctrl-Break: dropped
sleep 0.2
keys C-Left
keys M-y
ended "key poll"
check "y, F1, Ctrl-C as 03h, no Ctrl-Break, Ctrl-Left, Alt-Y" \
    "poll 79 poll 003b poll 03 poll 0073 poll 0015 " "$(recorded)"

# --- standard output redirected, standard input the terminal ---------------
start_probe "'$P' '$OUT' println=Describe: line > '$WORK/stdout'; echo Asked" "Asked\|Describe:"
keys -l "abc"
keys Left BSpace Enter
ended "redirected output"
check "standard output gets the prompt, then only the text and its line break" "$(printf 'Describe:\r\nac\r\n' | od -An -v -tx1 | tr -d ' \n')" "$(hex_of "$WORK/stdout")"

finish
