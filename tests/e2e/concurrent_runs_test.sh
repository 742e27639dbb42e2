# Runs at the same time in one folder of 20,000 VOC files: two builds at
# once leave one build's whole list and a whole backup (a build that loses
# the race for TEMP.DAT ends with 53, before its list is written or after it
# is in place); a play during a build reads the old list or the new one,
# whole, and never fails.
. "$E2E_LIB"

mkdir -p "$WORK/voc" "$WORK/bin"
(cd "$WORK/voc" && awk 'BEGIN { for (i = 1; i <= 20000; i++) printf "F%05d.VOC\n", i }' | xargs touch)
stub_script "$WORK/bin/klor" ''

build() { (cd "$WORK/voc" && exec env -u COMSPEC "$KLORDECK" "$@" > /dev/null 2>&1); }

# Two builds that describe every file differently, and the list of each.
for who in a b; do
    yes "described by $who" | head -n 20000 | sed 's/$/\r/' > "$WORK/descriptions.$who"
    build CD < "$WORK/descriptions.$who" || fail "build $who alone"
    cp "$WORK/voc/KLORDECK.DAT" "$WORK/list.$who"
done
check "a whole list has every file" 20000 "$(wc -l < "$WORK/list.a")"

# Which list a file holds: a, b, or "mixed".
list_in() {
    if cmp -s "$1" "$WORK/list.a"; then echo a
    elif cmp -s "$1" "$WORK/list.b"; then echo b
    else echo mixed; fi
}
list_now() { list_in "$WORK/voc/KLORDECK.DAT"; }

rounds=30 whole=0 wrong="" failed_builds=""
for round in $(seq "$rounds"); do
    build CD < "$WORK/descriptions.a" & a=$!
    build CD < "$WORK/descriptions.b" & b=$!
    wait "$a"; status_a=$?
    wait "$b"; status_b=$?
    after=$(list_now)
    # One build succeeds; the other succeeds too or loses the race for
    # TEMP.DAT (File not found, 53). Anything else is a failed build.
    case "$status_a/$status_b" in
        0/0 | 0/53 | 53/0) ;;
        *) failed_builds="$failed_builds round $round: statuses $status_a/$status_b;" ;;
    esac
    # The list is one build's whole list, and so is its backup.
    backup=$(list_in "$WORK/voc/KLORDECK.BAK")
    case "$after/$backup" in
        [ab]/[ab]) whole=$((whole + 1)) ;;
        *) wrong="$wrong round $round: statuses $status_a/$status_b, list $after, backup $backup;" ;;
    esac
done
check "two builds at once: a build succeeded in each round, the other too or lost the race" "" "$failed_builds"
check "two builds at once: one build's whole list and backup, each of $rounds rounds" "$rounds" "$whole"
[ -z "$wrong" ] || fail "two builds at once:$wrong"
check "two builds at once: no scratch file left" "" "$(cd "$WORK/voc" && ls | grep unfinished)"

# Plays while builds replace a list of 20,000 entries by one of a single
# entry and back: every play reads one whole list.
yes Y | head -n 20000 | tr -d '\n' > "$WORK/all"
printf 'Y' > "$WORK/one"
# The builder runs one build at a time and notes each one's exit status.
rm -f "$WORK/builds-done" "$WORK/build-statuses"
(
    for round in $(seq 10); do
        for answers in all one; do
            build CE < "$WORK/$answers"
            echo "$?" >> "$WORK/build-statuses"
        done
    done
    : > "$WORK/builds-done"
) &
builder=$!
plays=0 failed=0
while [ ! -e "$WORK/builds-done" ] || [ "$plays" -lt 100 ]; do
    out=$(cd "$WORK/voc" && env -u COMSPEC PATH="$WORK/bin:$PATH" "$KLORDECK" < /dev/null 2>&1) || {
        failed=$((failed + 1))
        echo "a play failed: $out"
    }
    plays=$((plays + 1))
done
wait "$builder"
check "plays during builds: the 20 builds all succeeded" "20 of 20" \
    "$(grep -cx 0 "$WORK/build-statuses") of $(wc -l < "$WORK/build-statuses")"
check "plays during builds: none failed, of $plays" 0 "$failed"

finish
