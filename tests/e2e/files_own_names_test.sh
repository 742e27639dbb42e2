# A build removes no file but its own: files of the user whose names look
# like a new version's ("thesis.unfinished-2") survive beside the list and
# beside the file a linked list leads to. Where the new list must be a named
# file (no /proc to name an anonymous one through, as in a bare chroot, for
# an ordinary user), a build removes only the left-overs of its own names,
# beside the file it replaces, that no live writer holds.
. "$E2E_LIB"
needs flock unshare setpriv

# setup: a folder of VOC files with a list, and one the list may lead to.
setup() {
    rm -rf "$WORK/voc" "$WORK/other"
    mkdir -m 777 "$WORK/voc" "$WORK/other"
    touch "$WORK/voc/A.VOC" "$WORK/voc/B.VOC"
    printf 'OLD\r\n' > "$WORK/other/list.dat"
    chmod 666 "$WORK/other/list.dat"
    ln -s ../other/list.dat "$WORK/voc/KLORDECK.DAT"
}

# user_file PATH: a file of the user's, the same text in each.
user_file() { printf 'the user'\''s own\n' > "$1" && chmod 666 "$1"; }
kept() { [ "$(cat "$1" 2>/dev/null)" = "the user's own" ] && echo kept || echo gone; }

USER_FILES="voc/thesis.unfinished-2 voc/notes.txt.unfinished-20240101 voc/KLORDECK.DAT.unfinished-7
    other/report.unfinished-7 other/list.dat.unfinished-x"

setup
for f in $USER_FILES; do user_file "$WORK/$f"; done
(cd "$WORK/voc" && env -u COMSPEC "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
check "a build beside the user's files: exit status" 0 "$?"
for f in $USER_FILES; do check "a build leaves $f alone" kept "$(kept "$WORK/$f")"; done
check "the list behind the link is the new one" 2 "$(wc -l < "$WORK/other/list.dat")"
check "nothing else is left behind the link" "list.dat list.dat.unfinished-x report.unfinished-7 " \
    "$(cd "$WORK/other" && ls -A | tr '\n' ' ')"

# --- named new files: without /proc, as an ordinary user ---------------------
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    skip_rest "taking /proc away for a build needs root (a mount namespace)"
fi
if sanitized; then
    skip_rest "the sanitizers' runtime cannot run without /proc"
fi
if ! setpriv --reuid=65534 --regid=65534 --clear-groups "$KLORDECK" --version > /dev/null 2>&1; then
    skip_rest "the ordinary user cannot run $KLORDECK (a folder on its path is closed to others)"
fi

chmod 755 "$WORK"

# build_without_proc: a build in voc as nobody, with /proc unmounted.
build_without_proc() {
    (cd "$WORK/voc" && unshare -m sh -c 'umount -l /proc && exec setpriv --reuid=65534 --regid=65534 \
        --clear-groups env -u COMSPEC "$0" C' "$KLORDECK" < /dev/null > "$WORK/out" 2>&1)
}

setup
for f in $USER_FILES; do user_file "$WORK/$f"; done
# Left-overs of the program's own names: one a killed run left, one that a
# live writer holds locked, one of the backup in the list's folder.
for f in other/list.dat.unfinished-123 other/list.dat.unfinished-456-2 voc/KLORDECK.BAK.unfinished-9 \
    other/list.dat.unfinished-789; do
    printf 'left over\n' > "$WORK/$f"
    chmod 666 "$WORK/$f"
done
flock -x "$WORK/other/list.dat.unfinished-789" sleep 30 &
holder=$!
wait_until 5 sh -c "! flock -n '$WORK/other/list.dat.unfinished-789' true" || fail "the writer did not take its lock"
build_without_proc
check "without /proc: exit status" 0 "$?"
for f in $USER_FILES; do check "without /proc: $f is left alone" kept "$(kept "$WORK/$f")"; done
check "without /proc: the left-overs beside the list's file go, the held one stays" \
    "list.dat list.dat.unfinished-789 list.dat.unfinished-x report.unfinished-7 " \
    "$(cd "$WORK/other" && ls -A | tr '\n' ' ')"
check "without /proc: the backup's left-over goes, the link and the backup stay" \
    "A.VOC B.VOC KLORDECK.BAK KLORDECK.DAT KLORDECK.DAT.unfinished-7 notes.txt.unfinished-20240101 thesis.unfinished-2 " \
    "$(cd "$WORK/voc" && ls -A | tr '\n' ' ')"
check "without /proc: the new list" 2 "$(wc -l < "$WORK/other/list.dat")"
printf -v old_list 'OLD\r\n'
file_holds "without /proc: the old list kept as the backup" "$WORK/voc/KLORDECK.BAK" "$old_list"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

finish
