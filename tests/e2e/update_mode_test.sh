# Update mode (CU) as a user runs it: the lines of the old list that name a
# file of the folder are written again as they were, only the files it does
# not name are asked for, and every ending but the normal one leaves the old
# list as it was. Answers come from redirected standard input.
. "$E2E_LIB"

# folder NAMES...: a fresh folder holding those files, made the current one.
folder() {
    rm -rf "$WORK/voc" && mkdir -p "$WORK/voc" && cd "$WORK/voc" || exit 1
    local file
    for file in "$@"; do : > "$file"; done
}

# build LETTERS INPUT: the build with INPUT (printf's format) on standard
# input; its output in $WORK/out, its status in $STATUS.
build() {
    printf "$2" | env -u COMSPEC "$KLORDECK" "$1" > "$WORK/out" 2>&1
    STATUS=$?
}

asked() { tr -d '\r' < "$WORK/out" | grep '^Description' | tr '\n' '|'; }

# --- one old list holding every kind of line --------------------------------
folder A.VOC BEEP.VOC DOOR.VOC LONGNAME.VOC NEW.VOC bell.voc
old='GONE  a sound since removed\r\n'        # no file: dropped
old+='A  a description\r\n'                 # kept
old+='BEEP  \r\n'                           # CD's line with no description: kept
old+='DOOR    \r\n'                         # plain C's padded name: kept
old+='\r\n'                                 # an empty line names nothing: dropped
old+='longname written by hand\r\n'         # another case, one blank: kept
old+='A  listed twice, picked more often\r\n' # kept, after A's first line
printf "$old" > KLORDECK.DAT
build CU 'ding\rfresh\r'
check "every kind of line: exit status" 0 "$STATUS"
file_is "every kind of line: kept lines as they were, in the folder's order, new files described" \
    'A  a description\r\nA  listed twice, picked more often\r\nBEEP  \r\nBELL  ding\r\nDOOR    \r\nlongname written by hand\r\nNEW  fresh\r\n' \
    KLORDECK.DAT
check "every kind of line: only the files the list does not name are asked" \
    "Description for .Voc file: BELL |Description for .Voc file: NEW |" "$(asked)"
file_is "every kind of line: the old list is kept as the backup" "$old" KLORDECK.BAK
check "every kind of line: the listing is deleted" no "$(exists TEMP.DAT)"

# --- the old list is read by the data file's line rules -----------------------
# A LF does not end a line, a CR alone does, and nothing after a 1Ah is read.
folder A.VOC B.VOC C.VOC
printf 'A  one\nB  inside A\rC  after a CR alone\r\032B  past the end\r\n' > KLORDECK.DAT
build CU 'typed\r'
file_is "line rules: A's line holds B, the line after 1Ah is not read" \
    'A  one\nB  inside A\r\nB  typed\r\nC  after a CR alone\r\n' KLORDECK.DAT

# --- no old list, or an empty one: exactly as CD ------------------------------
for case in "no old list" "an empty old list"; do
    folder A.VOC LONGNAME.VOC X.VOC
    build CD 'one\r\rthree\r'
    cp KLORDECK.DAT "$WORK/cd.list"; cp "$WORK/out" "$WORK/cd.out"
    folder A.VOC LONGNAME.VOC X.VOC
    [ "$case" = "an empty old list" ] && : > KLORDECK.DAT
    build cu 'one\r\rthree\r'
    check "$case: exit status" 0 "$STATUS"
    check "$case: the list CD writes" "$(hex_of "$WORK/cd.list")" "$(hex_of KLORDECK.DAT)"
    check "$case: what CD shows" "$(hex_of "$WORK/cd.out")" "$(hex_of "$WORK/out")"
done

# --- the round trip: CD, then CU with nothing new ---------------------------
# Two spellings of one name are two files listed under one name: their lines
# are written once, not once for each file.
folder A.VOC a.voc LONGNAME.VOC X.VOC
build CD 'first A\rsecond A\r\r  blanks kept  \r'
cp KLORDECK.DAT "$WORK/cd.list"
env -u COMSPEC "$KLORDECK" cupboard < /dev/null > "$WORK/out" 2>&1
check "round trip: exit status" 0 "$?"
check "round trip: nothing is asked" "" "$(cat "$WORK/out")"
check "round trip: the same bytes" "$(hex_of "$WORK/cd.list")" "$(hex_of KLORDECK.DAT)"

# --- an old list that cannot be read: play mode's error, nothing touched -----
snapshot() { stat -c '%F %i %s %y' KLORDECK.DAT; [ ! -f KLORDECK.DAT ] || sha256sum < KLORDECK.DAT; }
message_in() { tr -d '\r' < "$1" | sed 's/ at address .*//'; }
for case in "a line longer than 32,767 bytes" "a folder named KLORDECK.DAT"; do
    folder A.VOC B.VOC
    if [ "$case" = "a folder named KLORDECK.DAT" ]; then
        mkdir KLORDECK.DAT
    else
        { printf 'A  kept\r\n'; head -c 40000 /dev/zero | tr '\0' x; printf '\r\n'; } > KLORDECK.DAT
    fi
    before=$(snapshot)
    env -u COMSPEC "$KLORDECK" < /dev/null > "$WORK/play.out" 2>&1
    play_status=$?
    build CU 'typed\r'
    check "$case: the status play mode ends with ($play_status)" "$play_status" "$STATUS"
    check "$case: play mode's message" "$(message_in "$WORK/play.out")" "$(message_in "$WORK/out")"
    check "$case: the list untouched" "$before" "$(snapshot)"
    check "$case: nothing run, nothing left" "KLORDECK.DAT " "$(others_in .)"
done

# --- endings other than the normal one keep the old list --------------------
for case in 'answers ending early:first\r:62' 'Ctrl-C in a description:first\rab\003:130'; do
    name=${case%%:*}; rest=${case#*:}; input=${rest%:*}; expected=${rest##*:}
    folder A.VOC N1.VOC N2.VOC
    printf 'A  kept\r\n' > KLORDECK.DAT
    build CU "$input"
    check "$name: exit status" "$expected" "$STATUS"
    file_is "$name: the old list as it was" 'A  kept\r\n' KLORDECK.DAT
    check "$name: no backup, the listing stays" "KLORDECK.DAT TEMP.DAT " "$(others_in .)"
done

# --- a name play mode would refuse is no entry to keep ------------------------
# Only a listing from another interpreter can hold such a name.
folder
stub_script "$WORK/dir" "printf 'A|B      VOC         0 01-01-80  12:00a\\r\\n' > TEMP.DAT"
printf 'A|B  piped\r\n' > KLORDECK.DAT
printf 'typed\r' | COMSPEC="$WORK/dir" "$KLORDECK" CU > "$WORK/out" 2>&1
file_is "a refused name: its old line is dropped and the file asked for" 'A|B  typed\r\n' KLORDECK.DAT

finish
