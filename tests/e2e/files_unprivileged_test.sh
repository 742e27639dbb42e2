# File modes, which root does not feel: the text files run as an ordinary
# user meet read-only files, unreadable files and folders they may not
# write, and end with the right report.
. "$E2E_LIB"
: "${FILE_PROBE:?FILE_PROBE must name the built file probe}"

if [ "$(id -u)" -eq 0 ]; then
    AS_USER="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    AS_USER=""
fi
chmod 755 "$WORK"
if ! (cd "$WORK" && $AS_USER "$FILE_PROBE") >/dev/null 2>&1; then
    echo "skipped: the ordinary user cannot run $FILE_PROBE (a folder on its path is closed to others)"
    exit 77
fi

# probe FOLDER ARGS...: runs the probe in FOLDER as the ordinary user; its
# output in $WORK/out.
probe() {
    local folder=$1; shift
    (cd "$folder" && $AS_USER "$FILE_PROBE" "$@") > "$WORK/out" 2>&1
}
report() { tr -d '\r' < "$WORK/out" | sed -n 's/ in module KLORDECK at address .*//p'; }

# A folder the user may write to: the probe works there at all.
mkdir -m 777 "$WORK/open"
probe "$WORK/open" out 2 klordeck.dat print 2 "NAME" close 2
check "output file created by the user" "" "$(report)"
check "created under its upper-case name" "NAME" "$(tr -d '\r\n' < "$WORK/open/KLORDECK.DAT" 2>/dev/null)"

# A folder owned by root that the user may only read.
mkdir -m 755 "$WORK/closed"
printf 'OLD\r\n' > "$WORK/closed/KLORDECK.DAT"
chmod 444 "$WORK/closed/KLORDECK.DAT"
printf 'secret\r\n' > "$WORK/closed/SECRET.DAT"
chmod 600 "$WORK/closed/SECRET.DAT"
printf 'x' > "$WORK/closed/TEMP.DAT"
chmod 666 "$WORK/closed/TEMP.DAT"
mkdir "$WORK/closed/sub"

probe "$WORK/closed" out 2 KLORDECK.DAT print 2 "NEW"
check "read-only file opened for output" "Path/File access error" "$(report)"
check "read-only file left as it was" "OLD" "$(tr -d '\r\n' < "$WORK/closed/KLORDECK.DAT")"

probe "$WORK/closed" in 1 SECRET.DAT read 1
check "unreadable file opened for input" "Path/File access error" "$(report)"

probe "$WORK/closed" in 1 SUB
check "folder opened for input" "Path/File access error" "$(report)"

probe "$WORK/closed" out 2 NEW.DAT
check "file created in a folder the user may not write" "Path/File access error" "$(report)"

probe "$WORK/closed" delete TEMP.DAT
check "delete in a folder the user may not write" "Path/File access error" "$(report)"
check "its file stays" "yes" "$([ -e "$WORK/closed/TEMP.DAT" ] && echo yes)"

# A read-only file in a folder the user may write: DOS refuses to delete it.
printf 'keep' > "$WORK/open/READONLY.DAT"
chmod 444 "$WORK/open/READONLY.DAT"
probe "$WORK/open" delete readonly.dat
check "read-only file deleted" "Path/File access error" "$(report)"
check "read-only file stays" "yes" "$([ -e "$WORK/open/READONLY.DAT" ] && echo yes)"

finish
