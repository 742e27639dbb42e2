# A storm of SIGTERM around the Enter that ends the last description of a
# build typed at a terminal, started a little later in each round so that it
# lands before the key, across the list's close, the delete of TEMP.DAT and
# the ending steps: every run ends with 143 (or 0 when it was done first),
# never aborts (134), puts the terminal back, and leaves either the old list
# or the whole new one. The storm is started before the key is sent, and the
# first rounds start it at once: on a fast machine the whole build is done
# before a storm sent after the key could begin.
. "$E2E_LIB"
needs tmux pgrep

mkdir -p "$WORK/voc"
(cd "$WORK/voc" && awk 'BEGIN { for (i = 1; i <= 300; i++) printf "F%05d.VOC\n", i }' | xargs touch)
printf -v OLD_LIST 'OLD  hand-typed\r\n'
# Descriptions for all but the last file; the last one is typed at the
# terminal, and the storm comes around its Enter.
yes 'typed' | head -n 299 | sed 's/$/\r/' | tr -d '\n' > "$WORK/typed"

# storm PID DELAY: after DELAY seconds, SIGTERM until the process is gone.
storm() {
    [ "$2" = 0 ] || sleep "$2"
    while kill -TERM "$1" 2> /dev/null; do :; done
}

tmux_start
statuses=""
for delay in 0 0 0.0005 0.001 0.002 0.003 0.004 0.005 0.006 0.008 0.01 0.015; do
    printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
    rm -f "$WORK/voc/TEMP.DAT" "$WORK/voc/KLORDECK.BAK"
    tmux_run_checked "cd '$WORK/voc' && env -u COMSPEC '$KLORDECK' CD"
    wait_for_screen 'F00001' 10 > /dev/null || fail "storm after ${delay}s: no first prompt"
    tmux_cmd load-buffer "$WORK/typed" && tmux_cmd paste-buffer -t e2e
    wait_for_screen 'F00300' 30 > /dev/null || fail "storm after ${delay}s: no last prompt"
    pid=$(pane_process_pid klordeck) || fail "storm after ${delay}s: no program to signal"
    tmux_keys -l last
    storm "$pid" "$delay" &
    storm_pid=$!
    tmux_keys Enter
    check_ended "storm after ${delay}s" || { kill "$storm_pid" 2> /dev/null; continue; }
    wait "$storm_pid"
    status=$(cat "$WORK/status")
    statuses="$statuses $status"
    case "$status" in
        0 | 143) ;;
        *) fail "storm after ${delay}s: exit status $status" ;;
    esac
    lines=$(tr -cd '\n' < "$WORK/voc/KLORDECK.DAT" | wc -c)
    if [ "$status" = 0 ] || [ "$lines" != 1 ]; then
        check "storm after ${delay}s: the whole new list" 300 "$lines"
    else
        file_holds "storm after ${delay}s: the old list" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"
    fi
done
echo "statuses:$statuses"
check "the storms ended runs" yes "$(case "$statuses" in *143*) echo yes ;; *) echo no ;; esac)"

finish
