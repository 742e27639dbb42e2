# The program under other terminal types than the pane's own (tmux): it
# sends what the type's terminfo entry has, and nothing it lacks. Under
# TERM=dumb, run through `script` as in an editor's shell buffer, its output
# holds no ESC byte at all, and a build with an edited description and a
# play with its description still work.
. "$E2E_LIB"
needs tmux script
ESC=$(printf '\033')

mkdir -p "$WORK/voc" "$WORK/bin"
: > "$WORK/voc/A.VOC"
stub_script "$WORK/bin/klor" "echo played \"\$@\""
tmux_start
tmux_record_output
tmux_type_line "cd '$WORK/voc'"

# sent_holds NAME ERE yes|no: whether the bytes the pane was sent match
# (looked at once the run has ended; the copy may trail the screen a little).
sent_holds() {
    local found=no
    [ "$3" = yes ] && wait_until 5 grep -aqE "$2" "$WORK/raw"
    grep -aqE "$2" "$WORK/raw" && found=yes
    check "$1" "$3" "$found"
}

for term in vt100 linux xterm-256color dumb; do
    name="TERM=$term"
    rm -f "$WORK/voc/KLORDECK.DAT" "$WORK/typescript"
    : > "$WORK/raw"
    build="env -u COMSPEC TERM=$term '$KLORDECK' CD"
    [ "$term" = dumb ] && build="TERM=dumb script -q -e -c \"$build\" '$WORK/typescript'"
    tmux_run_checked "$build"
    wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "$name: no prompt"
    tmux_keys -l "abc"
    tmux_keys Left Left
    tmux_keys -l X
    wait_for_screen '^aXc' 10 > /dev/null || fail "$name: the edit was not shown"
    r=$(marker_row 'Description for .Voc file: A')
    check "$name: the echo right below the prompt" "aXc" "$(row $((r + 1)))"
    check "$name: the cursor after X" "2,$r" "$(pane '#{cursor_x},#{cursor_y}')"
    tmux_keys Enter
    check_ended "$name" 0
    file_holds "$name: the description stored" "$WORK/voc/KLORDECK.DAT" $'A  aXc\r\n'
    case $term in
        vt100) # no cursor codes: neither shown, hidden nor shaped
            sent_holds "$name: no cursor codes" "$ESC\\[\\?25|$ESC\\[[0-9]* q" no ;;
        linux) # no shapes of its own
            sent_holds "$name: no cursor shapes" "$ESC\\[[0-9]* q" no
            sent_holds "$name: its cursor codes" "$ESC\\[\\?25h$ESC\\[\\?0c" yes ;;
        xterm-256color)
            sent_holds "$name: the overwrite shape" "$ESC\\[3 q" yes ;;
        dumb)
            check "$name: no ESC byte in the output" 0 "$(grep -ac "$ESC" "$WORK/typescript")"
            # The description typed and the player's run, under the same terminal.
            printf 'ONE  first\r\nTWO  first\r\n' > "$WORK/voc/KLORDECK.DAT"
            rm -f "$WORK/typescript"
            tmux_run_checked "TERM=dumb script -q -e -c \"env -u COMSPEC PATH='$WORK/bin':\\\$PATH '$KLORDECK' D\" '$WORK/typescript'"
            check_ended "$name, play" 0
            check "$name, play: the description shown" "  first" "$(row "$(marker_row '  first')")"
            check_contains "$name, play: the player ran" "played" "$(tmux_screen)"
            check "$name, play: no ESC byte in the output" 0 "$(grep -ac "$ESC" "$WORK/typescript")" ;;
    esac
done

finish
