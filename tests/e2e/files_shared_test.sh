# Lists that several users share: the new list and its backup keep the old
# list's owner (built by root), its group (built by a member of it, so the
# owner may rebuild it after), its access control list and its extended
# attributes; a group that cannot be kept gets no rights at all. In a sticky
# folder where the list may not be replaced, the build fails and leaves the
# list and the older backup byte for byte.
. "$E2E_LIB"
needs setfacl getfacl setfattr setpriv

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: other users and groups need root (setpriv)"
    exit 77
fi
chmod 755 "$WORK"
# as UID GROUPS COMMAND...: runs as that user, whose own group is its uid,
# with the supplementary groups given (a comma list, or "none").
as() {
    local uid=$1 groups=$2
    shift 2
    if [ "$groups" = none ]; then set -- --clear-groups "$@"; else set -- --groups="$groups" "$@"; fi
    setpriv --reuid="$uid" --regid="$uid" "$@"
}
if ! as 1000 none "$KLORDECK" --version > /dev/null 2>&1; then
    echo "skipped: another user cannot run $KLORDECK (a folder on its path is closed to others)"
    exit 77
fi

printf -v OLD_LIST 'OLD  hand-typed one\r\n'
printf -v OLDER_BACKUP 'OLDER  the backup before\r\n'

# shared_folder MODE: a folder of that mode with two VOC files and the old
# list, owned by user 1000 and group 2000.
shared_folder() {
    rm -rf "$WORK/shared"
    mkdir -m "$1" "$WORK/shared"
    touch "$WORK/shared/A.VOC" "$WORK/shared/B.VOC"
    printf '%s' "$OLD_LIST" > "$WORK/shared/KLORDECK.DAT"
    chown 1000:2000 "$WORK/shared/KLORDECK.DAT"
}
build_as() {
    local uid=$1 groups=$2
    (cd "$WORK/shared" && as "$uid" "$groups" env -u COMSPEC "$KLORDECK" C < /dev/null > "$WORK/out" 2>&1)
}
owner_and_mode() { stat -c '%u:%g %A' "$1"; }
# The ACL without its header (which names the file).
acl_of() { getfacl -c -n "$1" 2>/dev/null | tr '\n' ' '; }

# --- a member of the list's group rebuilds it, then its owner --------------
shared_folder 777
chmod 660 "$WORK/shared/KLORDECK.DAT"
build_as 1001 2000
check "a group member's build: exit status" 0 "$?"
check "a group member's build: the group kept, the bits too" "1001:2000 -rw-rw----" \
    "$(owner_and_mode "$WORK/shared/KLORDECK.DAT")"
check "a group member's build: the backup's group too" "1001:2000 -rw-rw----" \
    "$(owner_and_mode "$WORK/shared/KLORDECK.BAK")"
build_as 1000 2000
check "the owner rebuilds it after: exit status" 0 "$?"

# --- root keeps the owner, the ACL and the extended attributes ---------------
shared_folder 755
chmod 640 "$WORK/shared/KLORDECK.DAT"
setfacl -m u:1234:rw "$WORK/shared/KLORDECK.DAT"
setfattr -n user.note -v 'hand-typed' "$WORK/shared/KLORDECK.DAT"
acl=$(acl_of "$WORK/shared/KLORDECK.DAT")
build_as 0 none
check "root's build: exit status" 0 "$?"
for name in DAT BAK; do
    file="$WORK/shared/KLORDECK.$name"
    check "root's build: KLORDECK.$name keeps the owner and group" 1000:2000 "$(stat -c %u:%g "$file")"
    check "root's build: KLORDECK.$name keeps the ACL" "$acl" "$(acl_of "$file")"
    check "root's build: KLORDECK.$name keeps the extended attribute" hand-typed \
        "$(getfattr --only-values -n user.note "$file" 2>/dev/null)"
done
file_holds "root's build: the backup is the old list" "$WORK/shared/KLORDECK.BAK" "$OLD_LIST"

# --- a writer who may not set the group: that group gets nothing --------------
shared_folder 777
chmod 664 "$WORK/shared/KLORDECK.DAT"
setfacl -m u:1001:rw "$WORK/shared/KLORDECK.DAT"
build_as 1001 none
check "a writer outside the group: exit status" 0 "$?"
check "a writer outside the group: the group is its own, with no rights" "1001:1001 ----" \
    "$(stat -c '%u:%g' "$WORK/shared/KLORDECK.DAT") $(stat -c %A "$WORK/shared/KLORDECK.DAT" | cut -c 4-7)"
check "a writer outside the group: others keep what they had" "r--" \
    "$(stat -c %A "$WORK/shared/KLORDECK.DAT" | cut -c 8-10)"

# --- a sticky folder: the list may not be replaced ---------------------------
shared_folder 1777
chmod 666 "$WORK/shared/KLORDECK.DAT"
printf '%s' "$OLDER_BACKUP" > "$WORK/shared/KLORDECK.BAK"
chown 1001:1001 "$WORK/shared/KLORDECK.BAK"
build_as 1001 none
check "a sticky folder, another user's list: Path/File access error" 75 "$?"
file_holds "a sticky folder: the list byte for byte" "$WORK/shared/KLORDECK.DAT" "$OLD_LIST"
file_holds "a sticky folder: the older backup byte for byte" "$WORK/shared/KLORDECK.BAK" "$OLDER_BACKUP"
check "a sticky folder: nothing else is left" "A.VOC B.VOC KLORDECK.BAK KLORDECK.DAT TEMP.DAT " \
    "$(cd "$WORK/shared" && ls -A | tr '\n' ' ')"

finish
