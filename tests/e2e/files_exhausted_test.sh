# Resources that run out: with too few file handles (ulimit -n) every open of
# a file, a pipe or the listing command that fails is "Too many files" (67);
# a file system without a free inode is 67 too, DOS's full directory. Either
# way the list stays as it was.
. "$E2E_LIB"

printf -v OLD_LIST 'OLD  hand-typed\r\n'
mkdir -p "$WORK/voc"
touch "$WORK/voc/A.VOC" "$WORK/voc/B.VOC"

# build_with LIMIT DIR: a build in DIR under a handle limit (none: "-");
# its exit status in $STATUS. The limit is set inside the subshell after
# its redirections are open.
build_with() {
    (cd "$2" && exec > "$WORK/out" 2>&1 < /dev/null && {
        [ "$1" = - ] || ulimit -n "$1"
        exec env -u COMSPEC "$KLORDECK" C
    })
    STATUS=$?
}

# From no handle to spare up to enough of them: each build ends with 67 and
# the old list, or succeeds. (The sanitizers' runtime fails on its own
# without handles to spare.)
handle_limits() {
    local statuses="" limit
    for limit in 3 4 5 6 7 8 9 10 11 12 16 64; do
        printf '%s' "$OLD_LIST" > "$WORK/voc/KLORDECK.DAT"
        rm -f "$WORK/voc/KLORDECK.BAK" "$WORK/voc/TEMP.DAT"
        build_with "$limit" "$WORK/voc"
        # Too few for the loader to start the program at all: no status of its.
        grep -q 'error while loading shared libraries' "$WORK/out" && continue
        statuses="$statuses $STATUS"
        case "$STATUS" in
            67) file_holds "ulimit -n $limit: Too many files, the old list byte for byte" "$WORK/voc/KLORDECK.DAT" \
                "$OLD_LIST" ;;
            0) check "ulimit -n $limit: the new list" 2 "$(wc -l < "$WORK/voc/KLORDECK.DAT")" ;;
            *) fail "ulimit -n $limit: exit status $STATUS: $(tr -d '\r' < "$WORK/out")" ;;
        esac
    done
    check_contains "the handle limits: Too many files at the small ones" " 67 67 " "$statuses"
    check "the handle limits: a success at the largest" 0 "${statuses##* }"
}
if sanitized; then
    echo "note: the handle limits are not tried (the sanitizers need handles of their own)"
else
    handle_limits
fi

# --- no free inode: a small file system of its own (root) ---------------------
if [ "$(id -u)" -ne 0 ]; then
    skip_rest "a file system out of inodes needs a mount of its own (root)"
fi
mount_disk size=1m,nr_inodes=16
touch "$WORK/disk/A.VOC" "$WORK/disk/B.VOC"
# Each round takes one inode more, until not even the listing can be made:
# every build ends with 0, 67 or (no room for TEMP.DAT, which the listing
# command reports) 53, and every failing one leaves the old list.
statuses=""
for round in $(seq 16); do
    printf '%s' "$OLD_LIST" > "$WORK/disk/KLORDECK.DAT" || break
    rm -f "$WORK/disk/KLORDECK.BAK" "$WORK/disk/TEMP.DAT"
    build_with - "$WORK/disk"
    statuses="$statuses $STATUS"
    case "$STATUS" in
        0) ;;
        53 | 67) file_holds "inodes, round $round: status $STATUS, the old list byte for byte" \
            "$WORK/disk/KLORDECK.DAT" "$OLD_LIST" ;;
        *) fail "inodes, round $round: exit status $STATUS: $(tr -d '\r' < "$WORK/out")" ;;
    esac
    touch "$WORK/disk/FILL$round" 2>/dev/null || break
done
check_contains "inodes: Too many files once they run short" " 67" "$statuses"
check "inodes: never Path/File access error" "" "$(echo "$statuses" | tr ' ' '\n' | grep -x 75)"

finish
