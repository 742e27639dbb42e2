# Two builds at once, one of them slowed while it backs up the list (its
# second sync held by strace): the backup and the rename of each run under
# one lock, so both lists are put in place, the earlier one kept as the
# backup by the later rename. The two share TEMP.DAT, so one of them may
# find it deleted by the other when it comes to delete it: that is reported
# (53), and its list stands all the same.
. "$E2E_LIB"
needs strace pgrep

if ! strace -o /dev/null true 2> /dev/null; then
    echo "skipped: strace cannot trace here (ptrace is not allowed)"
    exit 77
fi

mkdir -p "$WORK/voc"
touch "$WORK/voc/A.VOC" "$WORK/voc/B.VOC"
printf 'ORIGINAL  the list before\r\n' > "$WORK/voc/KLORDECK.DAT"
printf 'typed by a\ralso by a\r' > "$WORK/descriptions.a"
printf 'typed by b\ralso by b\r' > "$WORK/descriptions.b"
printf -v LIST_A 'A  typed by a\r\nB  also by a\r\n'
printf -v LIST_B 'A  typed by b\r\nB  also by b\r\n'

# Build a, its second sync (the backup's) held for 3 seconds.
# (The sanitizers' leak check refuses to run under a tracer.)
(cd "$WORK/voc" && exec strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000:when=2 \
    env -u COMSPEC ASAN_OPTIONS=detect_leaks=0 "$KLORDECK" CD < "$WORK/descriptions.a" > "$WORK/out.a" 2>&1) &
tracer=$!
# The build is held when it is stopped by the tracer inside fsync (74).
held_in_sync() {
    local pid
    pid=$(pgrep -P "$tracer" -x klordeck) || return 1
    [ "$(cut -d' ' -f1 "/proc/$pid/syscall" 2>/dev/null)" = 74 ] && grep -q 'tracing stop' "/proc/$pid/status"
}
wait_until 20 held_in_sync || fail "build a was not held in its sync"
(cd "$WORK/voc" && env -u COMSPEC "$KLORDECK" CD < "$WORK/descriptions.b" > "$WORK/out.b" 2>&1)
status_b=$?
wait "$tracer"
status_a=$?
case "$status_a $status_b" in
    "0 0" | "53 0" | "0 53") pass "both builds put their lists in place (statuses $status_a $status_b)" ;;
    *) fail "both builds put their lists in place: statuses $status_a $status_b" ;;
esac
lists="$(hex_of "$WORK/voc/KLORDECK.DAT") $(hex_of "$WORK/voc/KLORDECK.BAK")"
check "the later build's list is in place, the earlier one's is the backup" \
    "$(hex_printf '%s' "$LIST_B") $(hex_printf '%s' "$LIST_A")" "$lists"

finish
