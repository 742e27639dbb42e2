# klordeck --help and klordeck --version at a real terminal, in an empty
# folder: the usage or the version on standard output and status 0, with
# nothing else done; every other command line goes on as the DOS program.
. "$E2E_LIB"
needs tmux

mkdir -p "$WORK/empty"
cd "$WORK/empty"
tmux_start
tmux_type_line "cd '$WORK/empty'"

for word in --help --version; do
    tmux_run_checked "'$KLORDECK' $word > '$WORK/out' 2> '$WORK/err'"
    check_ended "$word" 0
    check "$word: nothing on standard error" "" "$(cat "$WORK/err")"
    check "$word: the folder is left empty" "" "$(ls -A "$WORK/empty")"
done
check_contains "--help: the usage" "Usage: klordeck [LETTERS]" "$("$KLORDECK" --help)"
check_contains "--help: the build letters" "CB      build, asking both" "$("$KLORDECK" --help)"
check "--version: the name and the version number" yes \
    "$("$KLORDECK" --version | grep -Eqx 'klordeck \(KLORDECK\) [0-9]+\.[0-9]+\.[0-9]+' && echo yes)"

# At the terminal itself: the text shows and the shell goes on at once.
tmux_run_checked "'$KLORDECK' --help"
check_ended "--help at the terminal" 0
wait_for_screen 'See klordeck(1)\.' 5 > /dev/null
check_contains "--help at the terminal: the usage shows" "See klordeck(1)." "$(tmux_screen)"

# A failed write of the answer is no success.
"$KLORDECK" --help > /dev/full 2>/dev/null
check "--help into a full device: a failure status" 1 "$?"

# Any other command line is the DOS program's command tail: these all play,
# and find no data file.
for words in "--help x" "-h" "--HELP" "--version --help"; do
    out=$("$KLORDECK" $words < /dev/null)
    check_contains "[$words] plays as before" "File not found in module KLORDECK" "$out"
done

finish
