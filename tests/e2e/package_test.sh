# The Debian package that `make deb` makes, made here by CPack from the
# test build: its fields, its files, the dependencies worked out from the
# shared libraries, and the programs run from the package's files.
. "$E2E_LIB"
needs cpack dpkg-deb dpkg-shlibdeps file
: "${KLOR:?KLOR must name the built klor binary}"
: "${KLORDECK_BUILD:?KLORDECK_BUILD must name the build folder}"
examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)

made=$(cpack --config "$KLORDECK_BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" 2>&1)
deb=$(ls "$WORK"/pkg/klordeck_*.deb 2>/dev/null)
version=$("$KLORDECK" --version | sed 's/.* //')
arch=$(dpkg --print-architecture)
check "the package's name" "$WORK/pkg/klordeck_${version}_${arch}.deb" "$deb"
[ -n "$deb" ] || { fail "cpack made no package: $made"; finish; exit; }

field() { dpkg-deb -f "$deb" "$1"; }
check "Package" klordeck "$(field Package)"
check "Version" "$version" "$(field Version)"
check "Architecture" "$arch" "$(field Architecture)"
check_contains "Maintainer has an address" "@" "$(field Maintainer)"
check_contains "Description" "VOC" "$(field Description)"
# Depends comes from the libraries the programs link (dpkg-shlibdeps).
for library in libao4 libsoxr0 libc6 libstdc++6; do
    check_contains "Depends names $library" "$library (>=" "$(field Depends)"
done

# Every file the package holds, and nothing else.
expected="./usr/bin/klor ./usr/bin/klordeck"
for sound in "$examples"/*.VOC "$examples/KLORDECK.DAT"; do
    expected="$expected ./usr/share/klordeck/examples/$(basename "$sound")"
done
expected="$expected ./usr/share/man/man1/klor.1.gz ./usr/share/man/man1/klordeck.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
check "the package's files" "$(echo "$expected" | tr ' ' '\n' | sort | tr '\n' ' ')" "$files"

dpkg-deb -x "$deb" "$WORK/root"
bin=$WORK/root/usr/bin
for program in klordeck klor; do
    check_contains "$program is stripped" ", stripped" "$(file "$bin/$program")"
done
for page in klordeck klor; do
    check "the $page page is compressed whole" "$(cat "$examples/../man/$page.1")" \
        "$(gzip -dc "$WORK/root/usr/share/man/man1/$page.1.gz")"
done
check "klordeck --version" "klordeck (KLORDECK) $version" "$("$bin/klordeck" --version)"
check "klor --version" "klor (KLORDECK) $version" "$("$bin/klor" --version)"

# The examples as installed, played as a user plays them: the package's
# klordeck runs the package's klor, through libao's null driver.
cp -r "$WORK/root/usr/share/klordeck/examples" "$WORK/play"
printf 'default_driver=null\n' > "$WORK/play/.libao"
out=$(cd "$WORK/play" && env -u COMSPEC HOME="$WORK/play" PATH="$bin:$PATH" "$bin/klordeck" D </dev/null 2>&1)
status=$?
check "the installed examples play: exit status" 0 "$status"
name=$(printf '%s\n' "$out" | sed -n 's/^Playing \(.*\)\.VOC$/\1/p')
check_contains "klor says what it plays" "Playing $name.VOC" "$out"
check "klor plays an entry of the examples' list" "${name:-no name}" \
    "$(tr -d '\r' < "$WORK/play/KLORDECK.DAT" | sed -n "s/^\($name\)  .*/\1/p")"
check_contains "its description first" "$(tr -d '\r' < "$WORK/play/KLORDECK.DAT" | sed -n "s/^$name  //p")" "$out"

finish
