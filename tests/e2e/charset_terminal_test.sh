# A terminal in a Latin-1 locale (made here with localedef): what the
# program shows is sent in Latin-1, a glyph that Latin-1 lacks as '?', and a
# Latin-1 byte typed is taken to the code page's byte for the same letter,
# one that the code page lacks dropped. Run through `script`, whose file
# keeps the bytes sent; tmux types the raw bytes.
. "$E2E_LIB"
needs tmux script localedef

mkdir -p "$WORK/locale" "$WORK/voc" "$WORK/bin"
localedef -i de_DE -f ISO-8859-1 "$WORK/locale/de_DE.ISO-8859-1" 2> /dev/null
export LOCPATH="$WORK/locale"
if [ "$(LC_ALL=de_DE.ISO-8859-1 locale charmap 2> /dev/null)" != ISO-8859-1 ]; then
    echo "skipped: localedef could not make a Latin-1 locale here"
    exit 77
fi
LOCALE="LOCPATH='$WORK/locale' LC_ALL=de_DE.ISO-8859-1"
stub_script "$WORK/bin/klor" ':'

tmux_start
tmux_type_line "cd '$WORK/voc'"

# The bytes the program sent, as hex.
sent_hex() { hex_of "$WORK/typescript"; }

# --- the display -------------------------------------------------------------
# M, 84h (a with diaeresis), dchen, a blank, B0h (a shade) and 01h (a face).
printf 'ONE  M\x84dchen \xB0\x01\r\nTWO  M\x84dchen \xB0\x01\r\n' > "$WORK/voc/KLORDECK.DAT"
tmux_run_checked "$LOCALE script -q -e -c \"env -u COMSPEC PATH='$WORK/bin':\\\$PATH '$KLORDECK' D\" '$WORK/typescript'"
check_ended "play" 0
check_contains "play: the description in Latin-1, '?' for what it lacks" "$(hex_printf '  M\xe4dchen ??')" "$(sent_hex)"

# --- the keyboard --------------------------------------------------------------
: > "$WORK/voc/A.VOC"
rm -f "$WORK/voc/KLORDECK.DAT" "$WORK/typescript"
tmux_run_checked "$LOCALE script -q -e -c \"env -u COMSPEC '$KLORDECK' CD\" '$WORK/typescript'"
wait_for_screen '^Description for .Voc file: A' 10 > /dev/null || fail "build: no prompt"
# x, a with diaeresis, the currency sign (not in the code page), sharp s, y.
tmux_keys -H 78 e4 a4 df 79
tmux_keys Enter
check_ended "build" 0
file_holds "build: the typed letters as the code page's bytes" "$WORK/voc/KLORDECK.DAT" $'A  x\x84\xe1y\r\n'
check_contains "build: the echo in Latin-1" "$(hex_printf 'x\xe4\xdfy')" "$(sent_hex)"

finish
