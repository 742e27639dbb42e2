# The keyboard at a real terminal (tmux, 80 by 25): keys as the terminal
# sends them give the text that line entry edits and the keys that key poll
# answers; Ctrl-C and a SIGINT end line entry with "*Break*" but are passed
# over by key poll; with standard output redirected only the finished text
# goes there; the terminal's mode is put back after every run.
# KEYBOARD_PROBE runs line entry and key poll as build mode does.
. "$E2E_LIB"
needs tmux pgrep
: "${KEYBOARD_PROBE:?KEYBOARD_PROBE must name the keyboard_probe test program}"

export LC_ALL=C.UTF-8
tmux_start
tmux_record_output
P="$KEYBOARD_PROBE"
OUT="$WORK/out"

# start_probe COMMAND READY...: starts the probe at the pane's shell and
# waits until READY holds: it has asked, so it reads the keys from now on.
# Its prompt on a row of its own is the probe's: the typed command line
# holds the same text, but never alone on a row.
start_probe() {
    local command=$1
    shift
    rm -f "$OUT"
    tmux_run_checked "$command"
    wait_until 10 "$@" || fail "the probe did not ask: $command"
}
recorded() { cat "$OUT" 2>/dev/null | tr '\n' ' '; }
# The cursor shape last set (DECSCUSR), with ESC shown as "^[".
last_shape() { last_sequence '\[[0-9]* q'; }
shape_other_than() { [ "$(last_shape)" != "$1" ]; }

# --- line entry with the editing keys -------------------------------------
start_probe "'$P' '$OUT' println=Describe: line line" screen_matches '^Describe: *$'
m=$(marker_row Describe:)
tmux_keys -l "hello world"
tmux_keys C-Left IC
tmux_keys -l "big "
tmux_keys End
tmux_keys -l "!"
tmux_keys F1 Up
check_soon "the echo shows the text" "hello big world!" row $((m + 1))
tmux_keys Enter
tmux_keys -l "xyz"
check_soon "the second entry on the row below the first" "xyz" row $((m + 2))
# A lone Esc is told from the start of a sequence by the pause after it:
# the next keys wait until it has blanked the text.
tmux_keys Escape
check_soon "Esc blanks the text" "" row $((m + 2))
tmux_keys -l "cafe"
tmux_keys BSpace
tmux_keys -l "é"
tmux_keys Tab Enter
check_ended "editing"
check "the second entry, edited" "café" "$(row $((m + 2)))"
check "word left, Ins, End, F1 and Up" \
    "line $(hex_printf 'hello big world!')" "$(sed -n 1p "$OUT" 2>/dev/null)"
check "Esc, Backspace, UTF-8 and Tab" "line 6361668220202020" "$(sed -n 2p "$OUT" 2>/dev/null)"

# --- Ctrl-C and SIGINT in line entry ---------------------------------------
start_probe "'$P' '$OUT' println=Describe: line" screen_matches '^Describe: *$'
tmux_keys -l "abc"
tmux_keys C-c
wait_for_screen '\*Break\*' 5 >/dev/null || fail "Ctrl-C: no *Break* on the screen"
check "Ctrl-C: *Break* right after the text" "abc*Break*" "$(row $(($(marker_row Describe:) + 1)))"
answer_console_prompt "Ctrl-C" Space
check_ended "Ctrl-C"
check "Ctrl-C: the text is lost" "" "$(recorded)"

start_probe "'$P' '$OUT' println=Describe: line" screen_matches '^Describe: *$'
tmux_keys -l "abc"
wait_for_screen '^abc' 5 >/dev/null || fail "SIGINT: abc was not echoed"
kill -INT "$(pane_process_pid keyboard_probe)"
wait_for_screen '\*Break\*' 5 >/dev/null || fail "SIGINT: no *Break* on the screen"
answer_console_prompt "SIGINT" Space
check_ended "SIGINT"
check "SIGINT: the text is lost" "" "$(recorded)"

# --- Ctrl-Z rings and is not stored; Ctrl-A enters its glyph -----------------
bells() { tr -cd '\a' < "$WORK/raw" | wc -c; }
bells_since() { echo $(($(bells) - $1)); }
start_probe "'$P' '$OUT' println=Describe: line" screen_matches '^Describe: *$'
rung=$(bells)
tmux_keys -l "a"
tmux_keys C-z C-a
tmux_keys -l "b"
tmux_keys Enter
check_ended "Ctrl-Z"
check "Ctrl-Z: nothing stored, Ctrl-A as 01h" "line 610162 " "$(recorded)"
check_soon "Ctrl-Z: the bell rang once" 1 bells_since "$rung"

# --- the cursor while line entry waits ---------------------------------------
start_probe "'$P' '$OUT' println=Describe: line" screen_matches '^Describe: *$'
tmux_keys -l "abc"
wait_for_screen '^abc' 5 >/dev/null || fail "cursor: abc was not echoed"
check "the cursor shows while line entry waits" 1 "$(pane '#{cursor_flag}')"
# Each run ends with the terminal's own shape: what line entry sets differs.
wait_until 5 shape_other_than '^[[0 q' || fail "line entry set no cursor shape of its own: [$(last_shape)]"
overwrite=$(last_shape)
tmux_keys IC
wait_until 5 shape_other_than "$overwrite"
insert=$(last_shape)
[ -n "$overwrite" ] && [ "$overwrite" != "$insert" ] && pass "Ins changes the cursor shape ($overwrite to $insert)" \
    || fail "Ins changes the cursor shape: [$overwrite] then [$insert]"
tmux_keys Left
check_soon "Left switches insert off: the overwrite shape again" "$overwrite" last_shape
tmux_keys Enter
check_ended "cursor shape"
check_soon "the terminal's own cursor shape is put back at the end" '^[[0 q' last_shape

# --- an entry that wraps past the last column ----------------------------
X75=$(printf '%75s' '' | tr ' ' x)
start_probe "'$P' '$OUT' println=Wrap: print=$X75 line" screen_matches '^Wrap: *$'
m=$(marker_row Wrap:)
tmux_keys -l "abcdefghij"
tmux_keys Home
tmux_keys -l "Z"
check_soon "the entry fills the row" "${X75}Zbcde" row $((m + 1))
check "... and goes on on the next" "fghij" "$(row $((m + 2)))"
check_soon "Home went back across the edge of the row: the cursor after Z" "76 $m" pane '#{cursor_x} #{cursor_y}'
tmux_keys End
tmux_keys BSpace BSpace BSpace BSpace BSpace BSpace
check_soon "Backspace across the edge blanks the next row" "" row $((m + 2))
tmux_keys Enter
check_ended "wrap"
check "wrap: the text" "line 5a626364" "$(recorded | sed 's/ $//')"

# --- key poll -------------------------------------------------------------
records() { cat "$OUT" 2>/dev/null | wc -l; }
start_probe "'$P' '$OUT' println=Include: poll poll poll poll poll" screen_matches '^Include: *$'
tmux_keys -l "y"
tmux_keys F1
tmux_keys C-c
# Ctrl-Break while key poll waits for the fourth key: dropped.
wait_until 5 output_is 3 records || fail "key poll: the first three keys were not taken"
kill -INT "$(pane_process_pid keyboard_probe)"
tmux_keys C-Left
tmux_keys M-y
check_ended "key poll"
check "y, F1, Ctrl-C as 03h, no Ctrl-Break, Ctrl-Left, Alt-Y" \
    "poll 79 poll 003b poll 03 poll 0073 poll 0015 " "$(recorded)"

# --- standard output redirected, standard input the terminal ---------------
rm -f "$WORK/stdout"
start_probe "'$P' '$OUT' println=Describe: line > '$WORK/stdout'" grep -qs Describe: "$WORK/stdout"
tmux_keys -l "abc"
tmux_keys Left BSpace Enter
check_ended "redirected output"
check "standard output gets the prompt, then only the text and its line break" \
    "$(hex_printf 'Describe:\r\nac\r\n')" "$(hex_of "$WORK/stdout")"

finish
