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
tmux_cmd pipe-pane -t e2e -o "cat >> '$WORK/raw'"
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
row() { tmux_screen | sed -n "$1p"; }
marker_row() { tmux_screen | grep -n -- "^$1" | head -1 | cut -d: -f1; }
pane() { tmux_cmd display -p -t e2e "$1"; }
# The cursor shape last set (DECSCUSR), with ESC shown as "^[".
last_shape() { grep -aoE "$(printf '\033')\[[0-9]* q" "$WORK/raw" | tail -1 | sed 's/\x1b/^[/'; }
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
keys F1 Up
check "the echo shows the text" "hello big world!" "$(row $(($(marker_row Describe:) + 1)))"
keys Enter
keys -l "xyz"
keys Escape
sleep 0.2  # a lone Esc is told from a sequence by the pause after it
keys -l "cafe"
keys BSpace
keys -l "é"
keys Tab Enter
ended "editing"
check "the second entry on the row below the first" "café" "$(row $(($(marker_row Describe:) + 2)) | sed 's/ *$//')"
check "word left, Ins, End, F1 and Up" \
    "line $(printf 'hello big world!' | od -An -tx1 | tr -d ' \n')" "$(sed -n 1p "$OUT" 2>/dev/null)"
check "Esc, Backspace, UTF-8 and Tab" "line 6361668220202020" "$(sed -n 2p "$OUT" 2>/dev/null)"

# --- Ctrl-C and SIGINT in line entry ---------------------------------------
start_probe "'$P' '$OUT' println=Describe: line" "Describe:"
keys -l "abc"
keys C-c
wait_for_screen '\*Break\*' 5 >/dev/null || fail "Ctrl-C: no *Break* on the screen"
check "Ctrl-C: *Break* right after the text" "abc*Break*" "$(row $(($(marker_row Describe:) + 1)))"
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

# --- Ctrl-Z rings and is not stored; Ctrl-A enters its glyph -----------------
bells() { tr -cd '\a' < "$WORK/raw" | wc -c; }
start_probe "'$P' '$OUT' println=Describe: line" "Describe:"
rung=$(bells)
keys -l "a"
keys C-z C-a
keys -l "b"
keys Enter
ended "Ctrl-Z"
check "Ctrl-Z: nothing stored, Ctrl-A as 01h" "line 610162 " "$(recorded)"
i=0
while [ "$(bells)" -le "$rung" ] && [ "$i" -lt 100 ]; do sleep 0.02; i=$((i + 1)); done
check "Ctrl-Z: the bell rang once" 1 "$(($(bells) - rung))"

# --- the cursor while line entry waits ---------------------------------------
start_probe "'$P' '$OUT' println=Describe: line" "Describe:"
keys -l "abc"
check "the cursor shows while line entry waits" 1 "$(pane '#{cursor_flag}')"
overwrite=$(last_shape)
keys IC
insert=$(last_shape)
[ -n "$overwrite" ] && [ "$overwrite" != "$insert" ] && pass "Ins changes the cursor shape ($overwrite to $insert)" \
    || fail "Ins changes the cursor shape: [$overwrite] then [$insert]"
keys Left
check "Left switches insert off: the overwrite shape again" "$overwrite" "$(last_shape)"
keys Enter
ended "cursor shape"
check "the terminal's own cursor shape is put back at the end" '^[[0 q' "$(last_shape)"

# --- an entry that wraps past the last column ----------------------------
X75=$(printf '%75s' '' | tr ' ' x)
start_probe "'$P' '$OUT' println=Wrap: print=$X75 line" "Wrap:"
keys -l "abcdefghij"
keys Home
keys -l "Z"
m=$(marker_row Wrap:)
check "the entry fills the row" "${X75}Zbcde" "$(row $((m + 1)))"
check "... and goes on on the next" "fghij" "$(row $((m + 2)) | sed 's/ *$//')"
check "Home went back across the edge of the row: the cursor after Z" "76 $m" "$(pane '#{cursor_x} #{cursor_y}')"
keys End
keys BSpace BSpace BSpace BSpace BSpace BSpace
check "Backspace across the edge blanks the next row" "" "$(row $((m + 2)) | sed 's/ *$//')"
keys Enter
ended "wrap"
check "wrap: the text" "line 5a626364" "$(recorded | sed 's/ $//')"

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
