# run_command at a real terminal, through the test driver: the child gets
# the terminal in the user's mode, the mode it leaves becomes the one to put
# back, raw mode comes back, Ctrl-C and Ctrl-\ reach the child alone and end
# the program after it, and a system without process slots gives "Out of
# memory".
. "$E2E_LIB"
needs tmux
: "${COMMAND_DRIVER:?COMMAND_DRIVER must name the built command_driver}"

# The interpreter the environment names: its second argument (the command
# line) says what to do.
cat > "$WORK/interpreter" <<SCRIPT
#!/bin/sh
for a in "\$@"; do printf '%s|' "\$a"; done > "$WORK/args.\$2"
case "\$2" in
  change) stty -echo; stty -g > "$WORK/left" ;;
  sleep) : > "$WORK/started"; sleep 20; : > "$WORK/finished" ;;
  *) stty -g > "$WORK/given.\$2" ;;
esac
exit 3
SCRIPT
chmod +x "$WORK/interpreter"
driver="COMSPEC='$WORK/interpreter' '$COMMAND_DRIVER'"

tmux_start

# --- the user's mode for the child, raw mode afterwards -------------------
tmux_run_checked "$driver 'DIR *.VOC > TEMP.DAT' > '$WORK/out'"
check_ended "one command" 0
check "the interpreter gets /C and the command line" "/C|DIR *.VOC > TEMP.DAT|" \
    "$(cat "$WORK/args.DIR *.VOC > TEMP.DAT")"
check "the child runs in the user's mode" "$(cat "$WORK/before")" "$(cat "$WORK/given.DIR *.VOC > TEMP.DAT")"
check "raw mode before and after the child" "raw at start: 1
command 1: raw 1, break 0" "$(cat "$WORK/out")"

# --- the mode a child leaves is kept --------------------------------------
tmux_run_checked "$driver change record > '$WORK/out'"
wait_for_file "$WORK/status" 10 || fail "the driver did not end"
user_mode=$(cat "$WORK/before")
[ "$(cat "$WORK/left")" != "$user_mode" ] || fail "stty -echo changed nothing"
check "the next child gets the mode the last one left" "$(cat "$WORK/left")" "$(cat "$WORK/given.record")"
check "raw mode after both children" "raw at start: 1
command 1: raw 1, break 0
command 2: raw 1, break 0" "$(cat "$WORK/out")"
check "the end puts back the mode the child left" "$(cat "$WORK/left")" "$(cat "$WORK/after")"
rm -f "$WORK/restored"
tmux_type_line "stty '$user_mode'; : > '$WORK/restored'"
wait_for_file "$WORK/restored" 10 || fail "the user's mode was not put back"

# --- Ctrl-C and Ctrl-\ reach the child alone, and end the program --------
# Ctrl-C: the break ending (*Break*, status 130); the next command does not
# run.
tmux_run_checked "$driver sleep sleep > '$WORK/out'"
wait_for_file "$WORK/started" 10 || fail "the child did not start"
rm -f "$WORK/started"
tmux_keys C-c
check_ended "Ctrl-C" 130
check "Ctrl-C: *Break* after the raw mode line" "raw at start: 1
*Break*" "$(cat "$WORK/out")"
[ ! -e "$WORK/finished" ] || fail "the child was not interrupted"
check "Ctrl-C: the next command does not run" no "$(exists "$WORK/started")"

# Ctrl-\: a child killed by SIGQUIT; one line says so, status 128 + 3.
tmux_run_checked "$driver sleep > '$WORK/out'"
wait_for_file "$WORK/started" 10 || fail "the child did not start"
rm -f "$WORK/started"
tmux_keys 'C-\'
check_ended "Ctrl-\\" 131
[ ! -e "$WORK/finished" ] || fail "the child was not interrupted"
check "Ctrl-\\: one line says so" "raw at start: 1

sleep ended by signal 3 (Quit)" "$(tr -d '\r' < "$WORK/out")"

# --- no process slot: "Out of memory" -------------------------------------
# As an ordinary user limited to one process, the child cannot be made.
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    chmod 755 "$WORK"
    for interpreter in "$WORK/interpreter" ""; do
        out=$(cd "$WORK" && env ${interpreter:+COMSPEC=$interpreter} ASAN_OPTIONS=detect_leaks=0 \
            setpriv --reuid=65534 --regid=65534 --clear-groups \
            bash -c 'ulimit -u 1 && exec "$0" "KLOR NAME /O"' "$COMMAND_DRIVER" </dev/null 2>&1)
        check_contains "no process slot (${interpreter:-own interpreter}): Out of memory" \
            "Out of memory in module KLORDECK at address" "$out"
    done
else
    echo "skip: cannot run as an ordinary user here"
fi

finish
