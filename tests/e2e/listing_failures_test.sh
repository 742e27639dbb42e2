# A listing that could not be written whole never becomes the list: the
# built-in interpreter's "> TEMP.DAT" leaves no TEMP.DAT at all (an older
# one included) when memory or the disk runs out, and the build ends with 53
# and the old list byte for byte; so does a COMSPEC listing command that
# fails. And a list written out whole is never thrown away because of the
# listing: TEMP.DAT made under umask 222 is deleted as usual, and one
# removed or made read-only while descriptions are typed is reported while
# the new list stands.
. "$E2E_LIB"
needs setpriv

printf -v OLD_LIST 'OLD  hand-typed one\r\nOLDER  hand-typed two\r\n'
printf -v STALE_LISTING 'STALE1   VOC        1 01-01-80  12:00a\r\nSTALE2   VOC        1 01-01-80  12:00a\r\n'
output() { tr -d '\r' < "$WORK/out"; }

# --- out of memory: the listing of 20,000 files does not fit ---------------
fresh_folder "$WORK/many" 20000
if (ulimit -v 65536 && "$KLORDECK" --version) > /dev/null 2>&1; then
    hit=no
    for limit in 6000 8000 10000 12000 16000; do
        # Below some limit the program cannot even be loaded with its
        # libraries: nothing of it runs, and there is nothing to check.
        (ulimit -v "$limit" && "$KLORDECK" --version) > /dev/null 2>&1 || continue
        printf '%s' "$STALE_LISTING" > "$WORK/many/TEMP.DAT"
        (ulimit -v "$limit" && build_quietly "$WORK/many" C && echo "$STATUS" > "$WORK/status")
        status=$(cat "$WORK/status" 2>/dev/null || echo none)
        rm -f "$WORK/status"
        if [ "$status" = 0 ]; then
            check "limit $limit KiB, a whole build: every file listed" 20000 "$(wc -l < "$WORK/many/KLORDECK.DAT")"
            fresh_folder "$WORK/many" 20000
            continue
        fi
        case "$(output)" in *"Insufficient memory"*) hit=yes ;; esac
        check "limit $limit KiB: File not found" 53 "$status"
        check_old_list_kept "limit $limit KiB" "$WORK/many"
        check "limit $limit KiB: no listing is left, the older one neither" no "$(exists "$WORK/many/TEMP.DAT")"
    done
    check "a memory limit made the listing fail, in one console line" yes "$hit"
else
    echo "note: the memory limits are not tried (the program does not start under a limit, as with ASan)"
fi

# --- a COMSPEC listing command that fails -------------------------------------
fresh_folder "$WORK/voc" 2
for exit_status in 0 3; do
    stub_script "$WORK/comspec" "printf 'X        VOC        1 01-01-80  12:00a\\r\\n' > TEMP.DAT; exit $exit_status"
    (cd "$WORK/voc" && COMSPEC="$WORK/comspec" "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
    STATUS=$?
    if [ "$exit_status" = 0 ]; then
        check "COMSPEC listing that succeeds: exit status" 0 "$STATUS"
        printf -v expected 'X       \r\n'
        file_holds "COMSPEC listing that succeeds: its list" "$WORK/voc/KLORDECK.DAT" "$expected"
        printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
    else
        check "COMSPEC listing that fails: File not found" 53 "$STATUS"
        check_contains "COMSPEC listing that fails: the report" "File not found" "$(output)"
        check_old_list_kept "COMSPEC listing that fails" "$WORK/voc"
    fi
done

# --- a folder that cannot be read: no listing, so no empty list -------------
# Its files can still be opened by name (the folder may be searched), so an
# unread folder must not pass for a folder without sounds. Root reads every
# folder: the build runs as an ordinary user there.
if [ "$(id -u)" -eq 0 ]; then AS_USER="setpriv --reuid=65534 --regid=65534 --clear-groups"; else AS_USER=""; fi
chmod 755 "$WORK"
fresh_folder "$WORK/unread" 2
[ -z "$AS_USER" ] || chown -R 65534 "$WORK/unread"
chmod 300 "$WORK/unread"
(cd "$WORK/unread" && env -u COMSPEC $AS_USER "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
STATUS=$?
chmod 755 "$WORK/unread"
check "a folder that cannot be read: File not found" 53 "$STATUS"
check_contains "a folder that cannot be read: one console line says why" "Access denied" "$(output)"
check_old_list_kept "a folder that cannot be read" "$WORK/unread"
check "a folder that cannot be read: no listing, no backup" "KLORDECK.DAT " "$(others_in "$WORK/unread")"

# --- umask 222: the build's own TEMP.DAT is never read-only -----------------
fresh_folder "$WORK/voc" 3
rm "$WORK/voc/KLORDECK.DAT"
for round in first second; do
    (cd "$WORK/voc" && umask 222 && printf 'one\rtwo\rthree\r' | env -u COMSPEC "$KLORDECK" CD > "$WORK/out" 2>&1)
    check "umask 222, $round build: exit status" 0 "$?"
done
printf -v expected 'F00001  one\r\nF00002  two\r\nF00003  three\r\n'
file_holds "umask 222: the typed list" "$WORK/voc/KLORDECK.DAT" "$expected"
check "umask 222: the listing is deleted" "KLORDECK.BAK KLORDECK.DAT " "$(others_in "$WORK/voc")"

# --- TEMP.DAT taken away while descriptions are typed ------------------------
# The answers come through a FIFO, so the test knows where the build waits.
printf -v NEW_LIST 'F00001  typed one\r\nF00002  typed two\r\n'
for case in 'removed:rm -f:53:File not found' 'made read-only:chmod 444:75:Path/File access error'; do
    IFS=: read -r name action expected message <<< "$case"
    fresh_folder "$WORK/voc" 2
    # No output of an earlier build to find the prompt in: this build makes
    # its own only once the FIFO is open for writing.
    rm -f "$WORK/in" "$WORK/out"
    mkfifo "$WORK/in"
    (cd "$WORK/voc" && exec env -u COMSPEC "$KLORDECK" CD < "$WORK/in" > "$WORK/out" 2>&1) &
    pid=$!
    exec 3> "$WORK/in"
    printf 'typed one\r' >&3
    wait_until 20 grep -q 'F00002' "$WORK/out" || fail "TEMP.DAT $name: no second prompt"
    $action "$WORK/voc/TEMP.DAT"
    printf 'typed two\r' >&3
    exec 3>&-
    wait_until 20 process_gone "$pid" || fail "TEMP.DAT $name: the build did not end"
    wait "$pid"
    check "TEMP.DAT $name while typing: exit status" "$expected" "$?"
    check_contains "TEMP.DAT $name while typing: reported" "$message" "$(output)"
    file_holds "TEMP.DAT $name while typing: the typed list stands" "$WORK/voc/KLORDECK.DAT" "$NEW_LIST"
    file_holds "TEMP.DAT $name while typing: the old list is the backup" "$WORK/voc/KLORDECK.BAK" "$OLD_LIST"
done

# --- a full disk: a small file system of its own (root) ------------------------
if [ "$(id -u)" -ne 0 ]; then
    skip_rest "the full disk needs a file system of its own (mounting needs root)"
fi
mount_disk size=64k

# fill_disk_but BYTES: the disk full but for about BYTES.
fill_disk_but() {
    local avail
    avail=$(df --output=avail -B1 "$WORK/disk" | tail -1)
    head -c "$((avail - $1))" /dev/zero > "$WORK/disk/FILL" 2>/dev/null
}

# The listing of 300 files takes about 12 KB; 8 KB are left. An older
# 16 KB TEMP.DAT is there, whose lines are VOC lines too.
fresh_folder "$WORK/disk" 300
for i in $(seq 200); do printf '%s' "$STALE_LISTING"; done | head -c 16000 > "$WORK/disk/TEMP.DAT"
fill_disk_but 8192
build_quietly "$WORK/disk" C
check "full disk, older TEMP.DAT: File not found" 53 "$STATUS"
check_contains "full disk: one console line says why" "Insufficient disk space" "$(output)"
check_old_list_kept "full disk, older TEMP.DAT" "$WORK/disk"
check "full disk: no listing is left, the older one neither" no "$(exists "$WORK/disk/TEMP.DAT")"

rm -f "$WORK/disk/FILL" "$WORK/disk/KLORDECK.DAT"
fill_disk_but 0
build_quietly "$WORK/disk" C
check "a disk already full, no old list: File not found" 53 "$STATUS"
check "a disk already full: no list is made" "FILL " "$(others_in "$WORK/disk")"

finish
