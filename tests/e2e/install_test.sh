# The install as `make install` does it (stripped, below a DESTDIR) and
# scripts/uninstall.sh, which `make uninstall` runs: every file in its place,
# and then exactly those files removed, for the same PREFIX only.
. "$E2E_LIB"
needs file realpath
: "${KLORDECK_BUILD:?KLORDECK_BUILD must name the build folder}"
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
uninstall="$top/scripts/uninstall.sh"
dest=$WORK/dest
prefix=/opt/klordeck

# The component's own manifest, which no package build writes over.
DESTDIR=$dest cmake --install "$KLORDECK_BUILD" --prefix "$prefix" --strip --component Unspecified > "$WORK/log" 2>&1
check "the install ends well" 0 "$?"
cp "$KLORDECK_BUILD/install_manifest_Unspecified.txt" "$WORK/manifest"

files_under() { (cd "$1" && find . ! -type d | sort | tr '\n' ' '); }
expected="./bin/klor ./bin/klordeck"
for sound in "$top"/examples/*.VOC "$top/examples/KLORDECK.DAT"; do
    expected="$expected ./share/klordeck/examples/$(basename "$sound")"
done
expected="$expected ./share/man/man1/klor.1.gz ./share/man/man1/klordeck.1.gz"
check "the files installed" "$(echo "$expected" | tr ' ' '\n' | sort | tr '\n' ' ')" "$(files_under "$dest$prefix")"
for program in klordeck klor; do
    check_contains "$program is installed stripped" ", stripped" "$(file "$dest$prefix/bin/$program")"
done
check "the manifest lists the paths under PREFIX" "$prefix/bin/klordeck" "$(grep -x "$prefix/bin/klordeck" "$WORK/manifest")"

# Something of another program's beside ours stays.
: > "$dest$prefix/bin/other"

out=$(sh "$uninstall" "$WORK/manifest" /opt/elsewhere "$dest" 2>&1)
check "another PREFIX is refused" 1 "$?"
check_contains "and says why" "another PREFIX" "$out"
check "nothing removed then" "$(echo "$expected ./bin/other" | tr ' ' '\n' | sort | tr '\n' ' ')" \
    "$(files_under "$dest$prefix")"

sh "$uninstall" "$WORK/manifest" "$prefix/" "$dest" > "$WORK/log" 2>&1
check "the uninstall ends well" 0 "$?"
check "only the other program's file is left" "./bin/other " "$(files_under "$dest$prefix")"
check "the program's own folder goes" no "$(exists "$dest$prefix/share/klordeck")"
check "shared folders stay" yes "$(exists "$dest$prefix/share/man/man1")"
check "the manifest goes with what it listed" no "$(exists "$WORK/manifest")"

out=$(sh "$uninstall" "$WORK/manifest" "$prefix" "$dest" 2>&1)
check "a second uninstall finds nothing installed" 1 "$?"
check_contains "and says so" "nothing was installed" "$out"

finish
