# Play mode at a real terminal: a line typed while the player runs is left
# for the shell, as DOS left it in the keyboard buffer, and the terminal is
# put back as it was found.
. "$E2E_LIB"

mkdir -p "$WORK/run" "$WORK/bin"
printf '#!/bin/sh\nsleep 1\n' > "$WORK/bin/klor"
chmod +x "$WORK/bin/klor"
printf 'ONE  first\r\nTWO  second\r\n' > "$WORK/run/KLORDECK.DAT"

tmux_start
tmux_type_line "cd '$WORK/run'"
for letters in "" D; do
    tmux_run_checked "env -u COMSPEC PATH='$WORK/bin':\$PATH '$KLORDECK' $letters"
    sleep 0.5  # the player is running now
    tmux_keys -l "echo typed-while-it-played-$letters"
    tmux_keys Enter
    wait_for_file "$WORK/status" 10 || fail "[$letters] play mode did not end"
    check "[$letters] exit status" 0 "$(cat "$WORK/status")"
    check "[$letters] terminal settings put back" "$(cat "$WORK/before")" "$(cat "$WORK/after")"
    if wait_for_screen "^typed-while-it-played-$letters\$" 5 > /dev/null; then
        pass "[$letters] the line typed during the player reaches the shell"
    else
        fail "[$letters] the typed line was lost: $(tmux_screen)"
    fi
done

finish
