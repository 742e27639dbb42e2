# The data file is replaced whole or not at all: a build that ends with
# status 0 leaves its new list in place and the old one as KLORDECK.BAK;
# every other ending (each terminating signal at a question, in a
# description or deep into a long build, SIGKILL, the break, a full disk, a
# read-only list) leaves the old KLORDECK.DAT byte for byte, and no new
# version behind, SIGKILL's included. A SIGKILL once the list is in place
# leaves the new list (137).
# Answers come through a FIFO, so the test knows where the build waits.
. "$E2E_LIB"

printf -v OLD_LIST 'OLD  hand-typed one\r\nOLDER  hand-typed two\r\n'

# start_build DIR LETTERS: klordeck in DIR, reading the FIFO the test
# writes to on descriptor 3; its output in $WORK/out, its pid in $PID.
start_build() {
    rm -f "$WORK/in" "$WORK/out"
    mkfifo "$WORK/in"
    (cd "$1" && exec env -u COMSPEC "$KLORDECK" "$2" < "$WORK/in" > "$WORK/out" 2>&1) &
    PID=$!
    exec 3> "$WORK/in"
}

# wait_for_prompts TEXT COUNT: until the output holds COUNT prompts.
prompts_at_least() { [ "$(grep -o "$1" "$WORK/out" 2>/dev/null | wc -l)" -ge "$2" ]; }
wait_for_prompts() { wait_until 20 prompts_at_least "$@"; }

# end_build: waits for the build to end (or kills it after 20 seconds);
# its exit status in $STATUS.
end_build() {
    wait_until 20 process_gone "$PID" || { fail "the build did not end"; kill -KILL "$PID"; }
    exec 3>&-
    wait "$PID" 2>/dev/null
    STATUS=$?
}

# --- every terminating signal, at a question and in a description ---------
SIGNALS="TERM HUP QUIT USR1 USR2 ALRM VTALRM PROF XCPU SYS TRAP PWR RTMIN"
fresh_folder "$WORK/voc" 3
for where in question description; do
    for signal in $SIGNALS; do
        name="SIG$signal at a $where"
        if [ "$where" = question ]; then
            start_build "$WORK/voc" CE
            printf 'Y' >&3  # the first file is in, the second question waits
            wait_for_prompts 'Include in Data File' 2 || fail "$name: no second question"
        else
            start_build "$WORK/voc" CD
            printf 'typed\r' >&3
            printf 'half a descrip' >&3
            wait_for_prompts 'Description for' 2 || fail "$name: no second prompt"
        fi
        kill "-$signal" "$PID"
        end_build
        check "$name: exit status" "$((128 + $(kill -l "$signal")))" "$STATUS"
        check_old_list_kept "$name" "$WORK/voc"
        check "$name: the listing stays, nothing else is left" "KLORDECK.DAT TEMP.DAT " "$(others_in "$WORK/voc")"
        rm -f "$WORK/voc/TEMP.DAT"
    done
done

# --- the break and the end of the input -------------------------------------
for case in 'break:ab\003:130' 'end of input in a description:abc:62'; do
    name=${case%%:*}; rest=${case#*:}; input=${rest%:*}; expected=${rest##*:}
    start_build "$WORK/voc" CD
    printf "typed\\r$input" >&3
    exec 3>&-
    end_build
    check "$name: exit status" "$expected" "$STATUS"
    check_old_list_kept "$name" "$WORK/voc"
    rm -f "$WORK/voc/TEMP.DAT"
done

# --- deep into a long build: 10,000 of 20,000 entries written ---------------
fresh_folder "$WORK/long" 20000
yes Y | head -n 10000 | tr -d '\n' > "$WORK/answers"
for signal in TERM HUP USR1 KILL; do
    start_build "$WORK/long" CE
    cat "$WORK/answers" >&3
    wait_for_prompts 'Include in Data File' 10001 || fail "SIG$signal deep in a build: no 10,001st question"
    kill "-$signal" "$PID"
    end_build
    check "SIG$signal deep in a build: exit status" "$((128 + $(kill -l "$signal")))" "$STATUS"
    check_old_list_kept "SIG$signal deep in a build" "$WORK/long"
done
check "SIGKILL leaves no new version behind" "KLORDECK.DAT TEMP.DAT " "$(cd "$WORK/long" && ls -A | grep -v '\.VOC$' | tr '\n' ' ')"
(cd "$WORK/long" && env -u COMSPEC "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
check "the next build: exit status" 0 "$?"
check "the next build keeps the old list" "KLORDECK.BAK KLORDECK.DAT " "$(others_in "$WORK/long")"
check "the next build: the whole new list" 20000 "$(wc -l < "$WORK/long/KLORDECK.DAT")"
file_holds "the next build: the old list kept as KLORDECK.BAK" "$WORK/long/KLORDECK.BAK" "$OLD_LIST"

# --- SIGKILL once the list is in place: the new list stands -----------------
# The build is killed as it deletes TEMP.DAT, right after the rename.
if strace -o /dev/null true 2> /dev/null; then
    fresh_folder "$WORK/voc" 3
    (cd "$WORK/voc" && exec strace -o /dev/null -e trace=unlink,unlinkat -e inject=unlink,unlinkat:signal=SIGKILL \
        env -u COMSPEC ASAN_OPTIONS=detect_leaks=0 "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
    check "SIGKILL after the rename: exit status" 137 "$?"
    check "SIGKILL after the rename: the new list stands" 3 "$(wc -l < "$WORK/voc/KLORDECK.DAT")"
    file_holds "SIGKILL after the rename: the old list is the backup" "$WORK/voc/KLORDECK.BAK" "$OLD_LIST"

    # SIGTERM in the listing, just as its TEMP.DAT has been given the
    # private name it is renamed from (the first linkat of the run).
    fresh_folder "$WORK/voc" 3
    (cd "$WORK/voc" && exec strace -f -o /dev/null -e trace=linkat -e inject=linkat:signal=SIGTERM:when=1 \
        env -u COMSPEC ASAN_OPTIONS=detect_leaks=0 "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
    check "SIGTERM as the listing is named: exit status" 143 "$?"
    file_holds "SIGTERM as the listing is named: the old list" "$WORK/voc/KLORDECK.DAT" "$OLD_LIST"
    check "SIGTERM as the listing is named: no private name is left" "" \
        "$(cd "$WORK/voc" && ls -A | grep unfinished | tr '\n' ' ')"
else
    echo "note: SIGKILL after the rename is not tried (strace cannot trace here)"
fi

# --- what callers rely on ---------------------------------------------------
fresh_folder "$WORK/voc" 3
chmod 640 "$WORK/voc/KLORDECK.DAT"
build_quietly "$WORK/voc" C
check "permission bits: exit status" 0 "$STATUS"
check "permission bits of the old list kept" 640 "$(stat -c %a "$WORK/voc/KLORDECK.DAT")"

fresh_folder "$WORK/voc" 3
mkdir -p "$WORK/lists" && mv "$WORK/voc/KLORDECK.DAT" "$WORK/lists/mine.dat"
ln -s "$WORK/lists/mine.dat" "$WORK/voc/KLORDECK.DAT"
build_quietly "$WORK/voc" C
check "a linked list: still a link to the same file" "$WORK/lists/mine.dat" "$(readlink "$WORK/voc/KLORDECK.DAT")"
check "a linked list: its target gets the new list" 3 "$(wc -l < "$WORK/lists/mine.dat")"
check "a linked list: nothing else beside the target" "mine.dat" "$(ls "$WORK/lists")"

fresh_folder "$WORK/voc" 3
ln -f "$WORK/voc/KLORDECK.DAT" "$WORK/lists/hard.dat"
build_quietly "$WORK/voc" C
check "a hard-linked list: the new list under this name" 3 "$(wc -l < "$WORK/voc/KLORDECK.DAT")"
file_holds "a hard-linked list: its other name keeps the old list" "$WORK/lists/hard.dat" "$OLD_LIST"

fresh_folder "$WORK/voc" 3
chmod 444 "$WORK/voc/KLORDECK.DAT"
build_quietly "$WORK/voc" C
check "read-only list: Path/File access error" 75 "$STATUS"
check_old_list_kept "read-only list" "$WORK/voc"
check "read-only list: no backup, no scratch file" "KLORDECK.DAT TEMP.DAT " "$(others_in "$WORK/voc")"

# A full disk (a file-size limit of 2 KiB): the listing fits, the list of
# long descriptions does not.
fresh_folder "$WORK/voc" 20
description=$(printf '%0200d' 0)
yes "$description" | head -n 20 | sed 's/$/\r/' > "$WORK/descriptions"
(cd "$WORK/voc" && ulimit -f 2 && env -u COMSPEC "$KLORDECK" CD < "$WORK/descriptions" > "$WORK/out" 2>&1)
STATUS=$?
check "full disk: Disk full" 61 "$STATUS"
check_old_list_kept "full disk" "$WORK/voc"
check "full disk: no scratch file" "KLORDECK.DAT TEMP.DAT " "$(others_in "$WORK/voc")"

# A signal at a question while the list's last part waits in its buffer,
# with no room left for it (the same limit; the output goes through a pipe,
# which it does not bind): the part of a list that the ending drops is not
# written, so the signal's status stands, not a "Disk full" of its own.
fresh_folder "$WORK/voc" 40
rm -f "$WORK/in" "$WORK/out"
mkfifo "$WORK/in"
exec 4> >(cat > "$WORK/out")
(cd "$WORK/voc" && ulimit -f 2 && exec env -u COMSPEC "$KLORDECK" CD < "$WORK/in" >&4 2>&1) &
PID=$!
exec 3> "$WORK/in" 4>&-
for i in $(seq 30); do printf '%s\r' "$(printf '%060d' "$i")" >&3; done
wait_for_prompts 'Description for' 31 || fail "full disk, then a signal: no 31st prompt"
kill -TERM "$PID"
end_build
check "full disk, then a signal: exit status" 143 "$STATUS"
check "full disk, then a signal: no report" "" "$(grep -a 'Disk full' "$WORK/out")"
check_old_list_kept "full disk, then a signal" "$WORK/voc"

# A TEMP.DAT that is a link: the listing replaces the link, and the file it
# leads to is left as it was.
fresh_folder "$WORK/voc" 3
printf 'precious\n' > "$WORK/precious.txt"
ln -s "$WORK/precious.txt" "$WORK/voc/TEMP.DAT"
build_quietly "$WORK/voc" C
check "TEMP.DAT a link: exit status" 0 "$STATUS"
check "TEMP.DAT a link: the file it led to is untouched" precious "$(cat "$WORK/precious.txt")"
check "TEMP.DAT a link: the list is built from the listing" 3 "$(wc -l < "$WORK/voc/KLORDECK.DAT")"
check "TEMP.DAT a link: the listing is deleted" "KLORDECK.BAK KLORDECK.DAT " "$(others_in "$WORK/voc")"

finish
