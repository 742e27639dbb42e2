# Colours left by the shell, and by the listing command, do not colour what
# the program draws (tmux, its cells read with their attributes): the
# prompt, the echo and play mode's description stand in the terminal's own
# colours, as the PC's light grey on black.
. "$E2E_LIB"
needs tmux

mkdir -p "$WORK/voc" "$WORK/bin"
: > "$WORK/voc/A.VOC"
# An interpreter that leaves bold red on blue behind, and the listing.
stub_script "$WORK/bin/colouring-interpreter" \
    "printf '\\033[1;31;44m'; printf 'A        VOC        5   1-01-80  12:00a\\r\\n' > TEMP.DAT"
stub_script "$WORK/bin/klor" ':'

tmux_start
tmux_type_line "cd '$WORK/voc'"
# The pane's row N with the codes of its attributes; a row in the
# terminal's own colours has none.
# The shell's colours are put back after the run, its status kept.
KEEP_STATUS="s=\$?; printf '\\033[m'; (exit \$s)"
row_with_attributes() { tmux_cmd capture-pane -e -p -t e2e | sed -n "$1p"; }

for interpreter in "" "$WORK/bin/colouring-interpreter"; do
    name="after ${interpreter:+a colouring }listing command"
    rm -f "$WORK/voc/KLORDECK.DAT"
    if [ -n "$interpreter" ]; then run="env COMSPEC='$interpreter'"; else run="env -u COMSPEC"; fi
    tmux_run_checked "printf '\\033[1;31;44m'; $run '$KLORDECK' CD; $KEEP_STATUS"
    wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "$name: no prompt"
    tmux_keys -l "typed text"
    wait_for_screen '^typed text' 10 > /dev/null || fail "$name: no echo"
    p=$(marker_row 'Description for .Voc file: A')
    check "$name: the prompt in the plain attribute" "Description for .Voc file: A" "$(row_with_attributes "$p")"
    check "$name: the echo in the plain attribute" "typed text" "$(row_with_attributes $((p + 1)))"
    tmux_keys Enter
    check_ended "$name" 0
done

printf 'ONE  first\r\nTWO  first\r\n' > "$WORK/voc/KLORDECK.DAT"
tmux_run_checked "printf '\\033[1;31;44m'; env -u COMSPEC PATH='$WORK/bin':\$PATH '$KLORDECK' D; $KEEP_STATUS"
check_ended "play" 0
r=$(marker_row '  first')
check "play: the description shown" yes "$([ -n "$r" ] && echo yes)"
check "play: the description in the plain attribute" "  first" "$(row_with_attributes "${r:-1}")"

finish
