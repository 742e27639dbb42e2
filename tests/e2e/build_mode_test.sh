# Build mode as a user runs it in a folder of VOC files, with the answers and
# descriptions coming from redirected standard input.
. "$E2E_LIB"

make_folder() {
    rm -rf "$WORK/voc"; mkdir -p "$WORK/voc"; cd "$WORK/voc"
    : > A.VOC; : > LONGNAME.VOC; : > low.voc; mkdir X.VOC
    : > NOTE.TXT; : > too-long-name.voc
}

# build LETTERS INPUT: runs the build with INPUT on standard input; what it
# shows is kept in out (standard output) and err (standard error).
build() {
    printf "$2" | env -u COMSPEC "$KLORDECK" "$1" > "$WORK/out" 2> "$WORK/err"
    echo $? > "$WORK/status"
}

crlf_lines() { printf '%s\r\n' "$@"; }

make_folder
build C ''
check "C: exit status" 0 "$(cat "$WORK/status")"
file_is "C: padded names of every VOC entry, folders too, in name order" \
    'A       \r\nLONGNAME\r\nLOW     \r\nX       \r\n' KLORDECK.DAT
check "C: nothing shown" "" "$(cat "$WORK/out")"
check "C: the sound whose name is no DOS name, told on standard error" \
    "klordeck: left out too-long-name.voc: its base name is longer than 8 characters (it could be TOO-LONG.VOC)" \
    "$(cat "$WORK/err")"
check "C: the listing file is deleted" "no" "$(exists TEMP.DAT)"

make_folder
build CD 'hello\r\n\r\nthird\r\nfolder\r\n'
file_is "CD: name part, a blank, the description" \
    'A  hello\r\nLONGNAME  \r\nLOW  third\r\nX  folder\r\n' KLORDECK.DAT
file_is "CD: prompts with the name part, then each typed line" \
    'Description for .Voc file: A \r\nhello\r\nDescription for .Voc file: LONGNAME \r\n\r\nDescription for .Voc file: LOW \r\nthird\r\nDescription for .Voc file: X \r\nfolder\r\n' \
    "$WORK/out"

make_folder
build ce 'xYnqN?y'
file_is "CE: y and Y include, n and N skip, other keys are passed over" \
    'A       \r\nX       \r\n' KLORDECK.DAT
check_contains "CE: the question shows the padded name" \
    "Include in Data File (Y/N): A       " "$(cat "$WORK/out")"

make_folder
build CB 'Yfirst\r\nNyz\r\nN'
file_is "CB: N skips the description, Y asks for it" 'A  first\r\nLOW  z\r\n' KLORDECK.DAT
check_contains "CB: the question shows the name part" \
    "Include in Data File (Y/N): A 
Description for .Voc file: A " "$(tr -d '\r' < "$WORK/out")"

make_folder
build CE 'Y'
check "CE: end of input at a question is the normal end" 0 "$(cat "$WORK/status")"
file_is "CE: what was answered is kept" 'A       \r\n' KLORDECK.DAT
check "CE: the listing file stays after an early end" yes "$(exists TEMP.DAT)"

make_folder
crlf_lines "OLD  hand-typed" > KLORDECK.DAT
build CD 'abc'
check "CD: end of input in a description is an error" 62 "$(cat "$WORK/status")"
check_contains "CD: the report" "Input past end of file in module KLORDECK at address " "$(cat "$WORK/out")"
file_is "CD: the old data file is left as it was" 'OLD  hand-typed\r\n' KLORDECK.DAT
check "CD: the listing file stays" yes "$(exists TEMP.DAT)"
check "CD: no backup and no scratch file" "A.VOC KLORDECK.DAT LONGNAME.VOC NOTE.TXT TEMP.DAT X.VOC low.voc too-long-name.voc" "$(echo $(ls))"

rm -rf "$WORK/empty"; mkdir "$WORK/empty"; cd "$WORK/empty"
crlf_lines "OLD  entry" "OLDER  entry" > KLORDECK.DAT
build C ''
check "no VOC file: the old data file is emptied" 0 "$(wc -c < KLORDECK.DAT | tr -d ' ')"
check "no VOC file: exit status" 0 "$(cat "$WORK/status")"

finish
