# Print statements at a real terminal (tmux, 80 by 25): the text stands where
# the screen model puts it, bytes from 80h up show as their code page 437
# glyphs, the window scrolls without touching row 25, keys typed ahead of the
# cursor position report are kept, and the cursor and the terminal's mode are
# put back at the end. SCREEN_PROBE runs print statements as the program does.
. "$E2E_LIB"
needs tmux
: "${SCREEN_PROBE:?SCREEN_PROBE must name the screen_probe test program}"

export LC_ALL=C.UTF-8
tmux_start
tmux_record_output

P="$SCREEN_PROBE"
repeat() { printf "%$2s" '' | tr ' ' "$1"; }

run_probe() {
    tmux_run_checked "$1"
    check_ended "$2" 0
}

# --- the layout of print statements -------------------------------------
P28=$(repeat p 28)
run_probe "$P MARK '$P28|$(repeat a 8)' '$P28|$(repeat b 60)' $(repeat c 100) $(repeat x 80) \
'1234567\\x09B' '12345678\\x09B' 'G\\x82\\xC9\\x01\\x7F\\xB0\\xE1'" "layout"
m=$(marker_row MARK)
if [ -z "$m" ]; then
    fail "layout: MARK not on the screen"; tmux_screen
else
    check "an 8-character item after a 28-character prompt stays on the row" "$P28$(repeat a 8)" "$(row $((m + 1)))"
    check "a 60-character item moves to the next row" "$P28" "$(row $((m + 2)))"
    check "... and starts it" "$(repeat b 60)" "$(row $((m + 3)))"
    check "100 characters fill a row" "$(repeat c 80)" "$(row $((m + 4)))"
    check "... and go on with 20 on the next" "$(repeat c 20)" "$(row $((m + 5)))"
    check "80 characters and a line break" "$(repeat x 80)" "$(row $((m + 6)))"
    check "... advance one row: a tab at column 8 goes to column 9" "1234567 B" "$(row $((m + 7)))"
    check "a tab at column 9 goes to column 17" "12345678        B" "$(row $((m + 8)))"
    check "bytes from 80h and control bytes show as code page 437 glyphs" "Gé╔☺⌂░ß" "$(row $((m + 9)))"
    check "the shell goes on at the row after the last line" '$' "$(row $((m + 10)))"
fi
check "at the end the cursor shows" 1 "$(pane '#{cursor_flag}')"
check_soon "... in the terminal's own shape" '^[[0 q' last_sequence '\[[0-9]* q'
check_soon "... visible" '^[[?25h' last_sequence '\[\?25[lh]'

# --- scrolling in the text window -----------------------------------------
lines=""
for i in $(seq 10 39); do lines="$lines L$i"; done
run_probe "printf '\\033[25;1HROW25\\033[24;1H'; $P$lines" "scrolling"
check "the window scrolled: row 1" "L17" "$(row 1)"
check "the window scrolled: row 23" "L39" "$(row 23)"
check "row 25 is never written" "ROW25" "$(row 25)"
check_soon "no scroll region is left behind after scrolling" '^[[1;25r' last_sequence '\[[0-9;]*r'

# --- a cursor that starts on row 25 ---------------------------------------
run_probe "printf '\\033[24;1HLAST24\\033[25;1H'; $P 'HELLO;'" "start on row 25"
check "the window scrolled up once before the first character" "LAST24" "$(row 23)"
check "the first character is written on row 24" 'HELLO$' "$(row 24)"
check "row 25 stays empty" "" "$(row 25)"

# --- the cursor while the program runs ------------------------------------
rm -f "$WORK/go1" "$WORK/go2"
tmux_run_checked "$P 'TEXT;' --wait '$WORK/go1' --line-entry abc --wait '$WORK/go2'"
wait_for_screen '^TEXT' 5 >/dev/null || fail "TEXT not shown"
t=$(marker_row TEXT)
check_soon "after a print statement the cursor is hidden" 0 pane '#{cursor_flag}'
check "... and stands after the text" "4 $((t - 1))" "$(pane '#{cursor_x} #{cursor_y}')"
touch "$WORK/go1"
wait_for_screen '^TEXTabc' 5 >/dev/null || fail "the echo abc not shown"
check_soon "line entry shows the cursor" 1 pane '#{cursor_flag}'
check "... after the echo" "7 $((t - 1))" "$(pane '#{cursor_x} #{cursor_y}')"
check_soon "... in the insert shape" '^[[1 q' last_sequence '\[[0-9]* q'
touch "$WORK/go2"
check_ended "line entry's echo" 0
check_soon "the cursor shape is put back" '^[[0 q' last_sequence '\[[0-9]* q'

# --- keys typed ahead of the cursor position report -----------------------
# The shell waits at a marker until the keys are in, so they come before the
# probe starts; the terminal echoes them there.
rm -f "$WORK/waiting" "$WORK/typed"
tmux_run_checked ": > '$WORK/waiting'; until [ -e '$WORK/typed' ]; do sleep 0.05; done; $P --show-typeahead"
wait_for_file "$WORK/waiting" 10 || fail "typeahead: the shell did not wait"
tmux_keys -l 'xyz'
wait_for_screen 'xyz' 5 >/dev/null || fail "typeahead: xyz was not echoed"
: > "$WORK/typed"
wait_for_screen 'QUEUE:' 5 >/dev/null || fail "the queue was not shown"
check_contains "keys typed before start-up are kept for the keyboard, in order" "QUEUE:78797a" "$(tmux_screen)"
check_ended "typeahead" 0

# --- a terminal whose locale is not UTF-8 ---------------------------------
run_probe "LC_ALL=C $P 'N\\x82\\x01\\x00Z'" "C locale"
check_contains "without UTF-8 the glyphs are question marks, NUL a blank" "N?? Z" "$(tmux_screen)"

finish
