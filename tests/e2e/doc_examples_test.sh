# The manual pages are clean by mandoc's checks, and every example session
# of the README and the manual pages is run: each line
# that starts with "$ " is a command, and the lines after it, up to the next
# command, are what it prints. HACKING.md says how to write one.
#
# Each document runs in a scratch folder of its own, empty at its start, its
# sessions in order (a session may use what an earlier one made). Each
# command runs in a shell of its own there, with standard input from
# /dev/null, the built klordeck and klor first on PATH, libao's null driver
# as the default (so a sound plays silently and at once), COMSPEC unset,
# TZ=UTC, and klordeck's clock stopped at noon (so its random pick is the
# same each time). The output compared is standard output and standard
# error together, with the CR of each line end and the blanks at the end of
# each line left out, as a terminal shows them.
. "$E2E_LIB"
needs sox faketime timeout mandoc
: "${KLOR:?KLOR must name the built klor binary}"
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
examples_awk="$top/tests/e2e/examples.awk"

# Sessions of features still being built, by a pattern of one of their
# commands, such as 'klordeck cx*': such a session runs, and its failure is
# reported but does not count; once it passes, the test fails until its
# line here is taken out.
PENDING=()

mkdir -p "$WORK/bin"
ln -s "$KLORDECK" "$WORK/bin/klordeck"
ln -s "$KLOR" "$WORK/bin/klor"

pending_pattern() {
    local command pattern
    while IFS= read -r command; do
        for pattern in "${PENDING[@]}"; do
            # shellcheck disable=SC2053  # the pattern is a glob on purpose
            [[ $command == $pattern ]] && { echo "$pattern"; return 0; }
        done
    done < <(sed -n 's/^\$ //p' "$1")
    return 1
}

# run_command FOLDER HOME COMMAND: runs the command as the header says.
run_command() {
    (cd "$1" && env -u COMSPEC PATH="$WORK/bin:$PATH" HOME="$2" TZ=UTC LC_ALL=C.UTF-8 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        FAKETIME_ONLY_CMDS=klordeck faketime -f '@2026-01-01 12:00:00 i0.0' \
        timeout 60 bash -c "$3" < /dev/null 2>&1) | tr -d '\r' | sed 's/[ \t]*$//'
}

# run_session SESSION FOLDER HOME: runs every command of the session file
# (its lines as the reader sees them) and writes what a terminal would have
# shown, the commands included, beside it as SESSION.got.
run_session() {
    local line
    while IFS= read -r line; do
        case "$line" in
            '$ '*)
                printf '%s\n' "$line"
                run_command "$2" "$3" "${line#\$ }"
                ;;
        esac
    done < "$1" > "$1.got"
}

# same_as_shown SESSION: whether the run showed what the session shows; the
# difference is left in SESSION.diff.
same_as_shown() {
    sed 's/[ \t]*$//' "$1" > "$1.want"
    diff -u "$1.want" "$1.got" > "$1.diff"
}

documents=("$top/README.md" "$top"/man/*.1)
for page in "$top"/man/*.1; do
    check "mandoc finds nothing to say of ${page#"$top"/}" "" "$(mandoc -Tlint -W style "$page" 2>&1)"
done
for document in "${documents[@]}"; do
    case "$document" in *.md) kind=markdown ;; *) kind=man ;; esac
    name=${document#"$top"/}
    folder="$WORK/${name//\//_}"
    mkdir -p "$folder/run" "$folder/home" "$folder/sessions"
    printf 'default_driver=null\n' > "$folder/home/.libao"
    # Split the document's sessions into files, in order.
    n=0
    while IFS= read -r entry; do
        case "$entry" in
            'E '*) fail "${entry#E }" ;;
            'B '*)
                n=$((n + 1))
                where=${entry#B }
                where=${where#"$top"/}
                printf '%s\n' "$where" > "$folder/sessions/$n.where"
                : > "$folder/sessions/$n"
                ;;
            'L '*) printf '%s\n' "${entry#L }" >> "$folder/sessions/$n" ;;
            'L') printf '\n' >> "$folder/sessions/$n" ;;
        esac
    done < <(awk -v kind="$kind" -f "$examples_awk" "$document")
    # Every document here has sessions: none found means the extraction broke.
    [ "$n" -ge 1 ] || fail "no session found in $name"
    for ((i = 1; i <= n; i++)); do
        session="$folder/sessions/$i"
        where=$(cat "$session.where")
        run_session "$session" "$folder/run" "$folder/home"
        if pattern=$(pending_pattern "$session"); then
            if same_as_shown "$session"; then
                fail "the session at $where passes now: take '$pattern' off the PENDING list"
            else
                echo "pending: the session at $where ('$pattern'), as yet:"
                cat "$session.diff"
            fi
        elif same_as_shown "$session"; then
            pass "the session at $where"
        else
            fail "the session at $where shows otherwise:"
            cat "$session.diff"
        fi
    done
done

finish
