# A child that a signal ends, with real processes and real signals: the
# listing command or the player ended by Ctrl-C is the break (status 130),
# one killed by another signal ends the program before the data file is
# touched, with one line that says so and status 128+N; SIGTERM and SIGHUP
# that reach the program while the player runs are passed on to it; a
# player that a signal kills gets the terminal mode it was given put back.
. "$E2E_LIB"
needs tmux

printf -v OLD_LIST 'OLD  hand-typed\r\n'
printf -v CRLF '\r\n'

mkdir -p "$WORK/voc" "$WORK/bin"
for i in $(seq -w 1 60); do : > "$WORK/voc/S$i.VOC"; done

# build_with COMSPEC_OR_EMPTY: a build (C) in $WORK/voc over the old list;
# $STATUS, $OUT.
build_with() {
    printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
    rm -f "$WORK/voc/TEMP.DAT"
    if [ -n "$1" ]; then set -- env "COMSPEC=$1"; else set -- env -u COMSPEC; fi
    OUT=$(cd "$WORK/voc" && "$@" "$KLORDECK" C < /dev/null 2>&1; echo ".$?")
    STATUS=${OUT##*.}
    OUT=${OUT%.*}
}

# --- the listing command ----------------------------------------------------
# COMSPEC scripts.
stub_script "$WORK/dies-of-int" 'kill -INT $$'
stub_script "$WORK/says-130" 'exit 130'
stub_script "$WORK/dies-of-kill" 'kill -KILL $$'
for case in dies-of-int says-130; do
    build_with "$WORK/$case"
    check "listing $case: the break" "*Break*" "$OUT"
    check "listing $case: exit status" 130 "$STATUS"
    file_holds "listing $case: the old list byte for byte" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"
done
build_with "$WORK/dies-of-kill"
check "listing killed: one line says so" "${CRLF}DIR *.VOC > TEMP.DAT ended by signal 9 (Killed)${CRLF}" "$OUT"
check "listing killed: exit status" 137 "$STATUS"
file_holds "listing killed: the old list byte for byte" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"

# The program's own DIR under a file-size limit that the listing passes: it
# dies of SIGXFSZ.
(ulimit -f 1 && build_with "" && echo "$STATUS" > "$WORK/status" && printf '%s' "$OUT" > "$WORK/out")
check "listing past the file-size limit: exit status" 153 "$(cat "$WORK/status")"
check_contains "listing past the file-size limit: one line says so" \
    "DIR *.VOC > TEMP.DAT ended by signal 25" "$(cat "$WORK/out")"
file_holds "listing past the file-size limit: the old list byte for byte" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"
build_with ""
check "the next build: exit status" 0 "$STATUS"
check "the next build: no scratch file of the killed listing left" "KLORDECK.BAK KLORDECK.DAT " \
    "$(others_in "$WORK/voc")"

# --- the player ---------------------------------------------------------------
mkdir -p "$WORK/run"
printf 'ONE  first\r\nTWO  second\r\n' > "$WORK/run/KLORDECK.DAT"
play_env="env -u COMSPEC PATH=$WORK/bin:$PATH"

stub_script "$WORK/bin/klor" 'kill -INT $$'
OUT=$(cd "$WORK/run" && $play_env "$KLORDECK" < /dev/null 2>&1; echo ".$?")
check "player ended by SIGINT: the break" "*Break*.130" "$OUT"

# SIGTERM and SIGHUP while the player runs: passed on to it, and the
# program ends as soon as the player has, with 128+N.
stub_script "$WORK/bin/klor" "echo \$\$ > '$WORK/started.tmp'; mv '$WORK/started.tmp' '$WORK/started'; exec sleep 30"
for signal in TERM HUP; do
    rm -f "$WORK/started"
    (cd "$WORK/run" && exec $play_env "$KLORDECK" < /dev/null > /dev/null 2>&1) &
    pid=$!
    wait_for_file "$WORK/started" 10 || fail "SIG$signal: the player did not start"
    kill "-$signal" "$pid"
    if ! wait_until 10 process_gone "$pid"; then
        fail "SIG$signal: the program waited for the whole player"
        kill "$(cat "$WORK/started")"
    fi
    wait "$pid"
    status=$?
    check "SIG$signal while the player runs: exit status" "$((128 + $(kill -l "$signal")))" "$status"
    check "SIG$signal while the player runs: the player got it" gone \
        "$(process_gone "$(cat "$WORK/started")" && echo gone || echo running)"
done

# --- at a real terminal -------------------------------------------------------
tmux_start
tmux_type_line "cd '$WORK/run'"

# Ctrl-C while the player plays, in a shell's loop: the program ends at
# once, without a key wait, and dies of SIGINT, so the loop stops.
stub_script "$WORK/bin/klor" "echo started >> '$WORK/started'; exec sleep 30"
rm -f "$WORK/started" "$WORK/rounds"
tmux_run_checked "for i in 1 2 3; do $play_env '$KLORDECK'; echo \$i >> '$WORK/rounds'; done"
wait_for_file "$WORK/started" 10 || fail "Ctrl-C: the player did not start"
tmux_keys C-c
check_ended "Ctrl-C at the player in a loop" 130
check_contains "Ctrl-C at the player: *Break*" "*Break*" "$(tmux_screen)"
check "Ctrl-C at the player: no key wait" "" "$(tmux_screen | grep 'Hit any key')"
check "Ctrl-C at the player: the loop stops" "started no" "$(cat "$WORK/started") $(exists "$WORK/rounds")"

# A player that sets raw mode and then crashes: the mode it was given is
# put back; one that exits normally keeps the mode it chose.
stub_script "$WORK/bin/klor" "stty raw -echo; kill -SEGV \$\$"
tmux_run_checked "$play_env '$KLORDECK'"
check_ended "a player that crashes in raw mode" 139
wait_for_screen 'ended by signal 11' 5 > /dev/null
check_contains "a player that crashes: one line says so" "ended by signal 11" "$(tmux_screen)"

# The mode that counts is the one saved right after the run: once the
# shell's prompt is back, its line editor's own mode has no echo either.
# without_echo SETTINGS: `stty -g` settings with ECHO (bit 8 of the local
# modes, the fourth field) switched off.
without_echo() {
    local fields
    IFS=: read -ra fields <<< "$1"
    fields[3]=$(printf '%x' $((0x${fields[3]} & ~8)))
    (IFS=:; echo "${fields[*]}")
}
stub_script "$WORK/bin/klor" "stty -echo"
tmux_run_checked "$play_env '$KLORDECK'"
wait_for_file "$WORK/status" 10 || fail "stty -echo: the program did not end"
check "a player that exits normally: exit status" 0 "$(cat "$WORK/status")"
check "a player that exits normally keeps the mode it chose" "$(without_echo "$(cat "$WORK/before")")" \
    "$(cat "$WORK/after")"

finish
