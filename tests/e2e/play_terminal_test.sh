# Play mode at a real terminal: a line typed while the player runs is left
# for the shell, as DOS left it in the keyboard buffer, and the terminal is
# put back as it was found.
. "$E2E_LIB"
needs tmux

# The player says it has started and plays until the test has typed its line.
mkdir -p "$WORK/run" "$WORK/bin"
cat > "$WORK/bin/klor" <<PLAYER
#!/bin/sh
: > '$WORK/playing'
i=0
while [ ! -e '$WORK/typed' ] && [ "\$i" -lt 400 ]; do sleep 0.05; i=\$((i + 1)); done
PLAYER
chmod +x "$WORK/bin/klor"
printf 'ONE  first\r\nTWO  second\r\n' > "$WORK/run/KLORDECK.DAT"

tmux_start
tmux_type_line "cd '$WORK/run'"
for letters in "" D; do
    rm -f "$WORK/playing" "$WORK/typed"
    tmux_run_checked "env -u COMSPEC PATH='$WORK/bin':\$PATH '$KLORDECK' $letters"
    wait_for_file "$WORK/playing" 10 || fail "[$letters] the player did not start"
    tmux_keys -l "echo typed-while-it-played-$letters"
    tmux_keys Enter
    # The player has the terminal in the user's mode, which echoes the line
    # as it comes: then it waits in the terminal, and the player may end.
    wait_for_screen "^echo typed-while-it-played-$letters\$" 10 > /dev/null \
        || fail "[$letters] the typed line did not reach the terminal"
    : > "$WORK/typed"
    check_ended "[$letters]" 0
    if wait_for_screen "^typed-while-it-played-$letters\$" 5 > /dev/null; then
        pass "[$letters] the line typed during the player reaches the shell"
    else
        fail "[$letters] the typed line was lost: $(tmux_screen)"
    fi
done

finish
