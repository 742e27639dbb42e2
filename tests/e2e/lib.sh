# Shared helpers for the whole-program tests: a scratch folder, waits for a
# condition with a deadline, a private tmux server at 80 by 25 to run the
# real binary at a real terminal (its rows, its cursor, the bytes it was
# sent), and the pass/fail tally (the closing line "N passed, N failed").
#
# A test script sources this file, says with `needs` which tools it runs
# besides the programs, calls check/fail for each behaviour and ends with
# `finish`. Environment: KLORDECK (and KLOR where built).

set -u

: "${KLORDECK:?KLORDECK must name the built klordeck binary}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/klordeck-e2e.XXXXXX")
TMUX_SOCKET="klordeck-e2e-$$"
PASSED=0
FAILED=0

cleanup() {
    tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1 || true
    if [ "$FAILED" -eq 0 ]; then rm -rf "$WORK"; else echo "kept $WORK for a look"; fi
}
trap cleanup EXIT

pass() { PASSED=$((PASSED + 1)); echo "ok: $*"; }
fail() { FAILED=$((FAILED + 1)); echo "FAIL: $*"; }

# check NAME EXPECTED ACTUAL
check() {
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}

# check_contains NAME NEEDLE HAYSTACK
check_contains() {
    case "$3" in *"$2"*) pass "$1" ;; *) fail "$1: [$2] not in [$3]" ;; esac
}

# needs TOOL...: a tool that is not on PATH skips the script (status 77,
# which ctest counts as skipped) with a line that names it; under make check
# (KLORDECK_REQUIRE_TOOLS=1) and in CI (CI=true), where every tool is
# installed, it fails.
needs() {
    local tool missing=""
    for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"; done
    [ -z "$missing" ] && return 0
    if [ "${KLORDECK_REQUIRE_TOOLS:-}" = 1 ] || [ "${CI:-}" = true ]; then
        echo "FAIL: not installed:$missing"
        exit 1
    fi
    echo "skipped: not installed:$missing"
    exit 77
}

finish() {
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
}

# skip_rest REASON: ends the script where what is left cannot run here: a
# failure so far fails it, else it is skipped (77) with a line that says why.
skip_rest() {
    finish || exit 1
    echo "skipped: $1"
    exit 77
}

# exists FILE: "yes" or "no", for a check.
exists() { if [ -e "$1" ]; then echo yes; else echo no; fi; }

# Bytes of a file as hex, for exact comparisons.
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# The bytes printf makes of its arguments, as hex: what hex_of should give.
hex_printf() { printf "$@" | od -An -v -tx1 | tr -d ' \n'; }

# file_holds NAME FILE CONTENT: checks that FILE holds CONTENT byte for byte
# (a text with its line breaks kept, as `printf -v` makes it).
file_holds() { check "$1" "$(hex_printf '%s' "$3")" "$(hex_of "$2")"; }

# file_is NAME FORMAT FILE: checks that FILE holds byte for byte what printf
# makes of FORMAT (its \r\n written as such).
file_is() { check "$1" "$(hex_printf "$2")" "$(hex_of "$3")"; }

# others_in DIR: what besides the VOC files is in the folder, on one line.
others_in() { (cd "$1" && ls | grep -v '\.VOC$' | tr '\n' ' '); }

# sanitized: the binary under test carries the sanitizers (make test-asan),
# whose runtime needs /proc and file handles of its own and refuses to run
# under a tracer with its leak check on.
sanitized() { ldd "$KLORDECK" 2>/dev/null | grep -q 'libasan\|libubsan'; }

# stub_script PATH BODY: a shell script that runs BODY (a test's player or
# interpreter), made executable.
stub_script() { printf '#!/bin/sh\n%s\n' "$2" > "$1" && chmod +x "$1"; }

# --- a folder of sounds with an old list ---------------------------------
# For the tests of what a build leaves: the script sets $OLD_LIST, the list
# a user had before the build.

# fresh_folder DIR COUNT: DIR emptied (or made), with COUNT empty VOC files
# (F00001.VOC on) and $OLD_LIST as its KLORDECK.DAT. The folder itself stays,
# as it may be a mount point or have an owner of its own.
fresh_folder() {
    mkdir -p "$1" && find "$1" -mindepth 1 -delete
    (cd "$1" && awk -v n="$2" 'BEGIN { for (i = 1; i <= n; i++) printf "F%05d.VOC\n", i }' | xargs -r touch)
    printf '%s' "$OLD_LIST" > "$1/KLORDECK.DAT"
}

# check_old_list_kept NAME DIR: the folder's KLORDECK.DAT is the old list.
check_old_list_kept() { file_holds "$1: the old list byte for byte" "$2/KLORDECK.DAT" "$OLD_LIST"; }

# build_quietly DIR LETTERS...: klordeck in DIR, without COMSPEC and with
# input from /dev/null; its output in $WORK/out, its exit status in $STATUS.
build_quietly() {
    local dir=$1
    shift
    (cd "$dir" && env -u COMSPEC "$KLORDECK" "$@" < /dev/null > "$WORK/out" 2>&1)
    STATUS=$?
}

# mount_disk OPTIONS: a small file system of the test's own at $WORK/disk, a
# tmpfs mounted with OPTIONS (size=64k, nr_inodes=16; root only), which is
# unmounted when the script ends. A mount that fails ends the script failed.
mount_disk() {
    mkdir "$WORK/disk"
    mount -t tmpfs -o "$1" tmpfs "$WORK/disk" || { fail "mounting a tmpfs"; finish; exit 1; }
    trap unmount_disk EXIT
}
unmount_disk() { umount "$WORK/disk" 2>/dev/null; cleanup; }

# --- waiting for a condition ---------------------------------------------
# Every wait is for something the test can see, with a deadline, never a
# fixed time: the machine may be loaded.

# wait_until SECONDS COMMAND [ARGS...]: runs the command every 50 ms until
# it succeeds; status 1 when SECONDS (a whole number) pass first.
wait_until() {
    local ticks=$(($1 * 20)) i=0
    shift
    until "$@"; do
        [ "$i" -ge "$ticks" ] && return 1
        sleep 0.05
        i=$((i + 1))
    done
}

# output_is EXPECTED COMMAND [ARGS...]: the command prints EXPECTED.
output_is() {
    local expected=$1
    shift
    [ "$("$@")" = "$expected" ]
}

# check_soon NAME EXPECTED COMMAND [ARGS...]: check against what the command
# prints, once it prints EXPECTED or 5 seconds have passed: for what a
# program shows a moment after the keys that cause it.
check_soon() {
    local name=$1 expected=$2
    shift 2
    wait_until 5 output_is "$expected" "$@"
    check "$name" "$expected" "$("$@")"
}

# Waits until a file exists (a marker a command line writes when done).
wait_for_file() { wait_until "${2:-10}" test -e "$1"; }

process_gone() { ! kill -0 "$1" 2>/dev/null; }

# --- tmux ---------------------------------------------------------------

tmux_cmd() { tmux -L "$TMUX_SOCKET" "$@"; }

# Starts a shell in an 80x25 pane, in $WORK.
tmux_start() {
    local width=${1:-80} height=${2:-25}
    tmux_cmd -f /dev/null new-session -d -x "$width" -y "$height" -s e2e \
        "cd '$WORK' && env TERM=tmux-256color PS1='$ ' bash --norc --noprofile"
    tmux_cmd set -g escape-time 0
    tmux_cmd set -g status off
    wait_for_screen '\$' 5 >/dev/null
}

# Types a line at the pane's shell, as a user would.
tmux_type_line() { tmux_cmd send-keys -t e2e -l "$1"; tmux_cmd send-keys -t e2e Enter; }

# Sends tmux key names (Left, C-c, Enter, ...) or literal text with -l.
tmux_keys() { tmux_cmd send-keys -t e2e "$@"; }

tmux_screen() { tmux_cmd capture-pane -p -t e2e; }

# row N: the pane's row N (from 1), without the blanks at its end.
row() { tmux_screen | sed -n "$1p" | sed 's/ *$//'; }

# marker_row TEXT: the last row that begins with TEXT. The command line typed
# at the shell holds the marker too, and may wrap so that one of its rows
# begins with it; what the program printed comes below it.
marker_row() { tmux_screen | grep -n -- "^$1" | tail -1 | cut -d: -f1; }

# pane FORMAT: a tmux format of the pane: '#{cursor_x} #{cursor_y}' (from
# 0), '#{cursor_flag}', '#{pane_tty}', ...
pane() { tmux_cmd display -p -t e2e "$1"; }

# Keeps every byte the pane is sent in $WORK/raw, for the escape sequences.
tmux_record_output() { tmux_cmd pipe-pane -t e2e -o "cat >> '$WORK/raw'"; }

# last_sequence ERE: the last of the escape sequences that match an extended
# regular expression in what the pane was sent, shown with ESC as "^[". The
# pipe to the file may trail the screen a little: check it with check_soon.
last_sequence() { grep -aoE "$(printf '\033')$1" "$WORK/raw" | tail -1 | sed 's/\x1b/^[/'; }

screen_matches() { tmux_screen | grep -q -- "$1"; }
screen_blank_below_first_row() { [ -z "$(tmux_screen | sed -n '2,$p' | tr -d ' \n')" ]; }

# Clears the pane, so a wait for text sees only what comes next.
tmux_clear() {
    tmux_type_line "clear"
    wait_until 5 screen_blank_below_first_row || { fail "the pane was not cleared: $(tmux_screen)"; return 1; }
    tmux_cmd clear-history -t e2e
}

# Waits until the pane shows text matching a grep pattern; prints the screen.
wait_for_screen() {
    local shown=0
    wait_until "${2:-10}" screen_matches "$1" || shown=1
    tmux_screen
    return "$shown"
}

# Runs a command line at the pane's shell, with the terminal's settings saved
# before and after it and its exit status in $WORK/status. They are saved
# when the shell's prompt comes back (PROMPT_COMMAND), since a command that
# dies of SIGINT makes the shell drop the rest of its line, as it stops a
# loop.
# Usage: tmux_run_checked 'klordeck args' ; then read $WORK/{before,after,status}
tmux_run_checked() {
    rm -f "$WORK/status" "$WORK/before" "$WORK/after"
    tmux_clear
    tmux_type_line "stty -g > '$WORK/before'; PROMPT_COMMAND='echo \$? > $WORK/status.tmp; stty -g > $WORK/after; mv $WORK/status.tmp $WORK/status; unset PROMPT_COMMAND'; $1"
}

# check_ended NAME [STATUS]: waits until the run that tmux_run_checked
# started has ended, then checks its exit status (when given) and that the
# terminal's settings are those it found.
check_ended() {
    wait_for_file "$WORK/status" 10 || { fail "$1: the run did not end"; return 1; }
    [ $# -lt 2 ] || check "$1: exit status" "$2" "$(cat "$WORK/status")"
    check "$1: terminal settings put back" "$(cat "$WORK/before")" "$(cat "$WORK/after")"
}

# until_ended SECONDS COMMAND [ARGS...]: runs the command, again every 200 ms,
# until the run that tmux_run_checked started has ended; status 1 when
# SECONDS pass first.
until_ended() {
    local rounds=$(($1 * 5)) i=0 tick
    shift
    while [ "$i" -lt "$rounds" ]; do
        "$@"
        for tick in 1 2 3 4; do
            [ -e "$WORK/status" ] && return 0
            sleep 0.05
        done
        i=$((i + 1))
    done
    return 1
}

# answer_console_prompt NAME KEY...: answers "Hit any key to return to
# system". The prompt throws away what comes during its pause, whose end the
# test cannot see (and a loaded machine makes later), so the answer is sent
# again every 200 ms until the program has ended. Send a key that does no
# harm at the shell (Space): a repeat may reach it.
answer_console_prompt() {
    local name=$1
    shift
    wait_for_screen 'Hit any key to return to system' 10 >/dev/null || { fail "$name: no console prompt"; return 1; }
    until_ended 10 tmux_keys "$@" || fail "$name: the console prompt took no key"
}

# The pid of the newest process in this test's pane whose command line
# matches the pattern (other tests run the same binaries at the same time).
pane_process_pid() {
    local shell
    shell=$(pane '#{pane_pid}')
    pgrep -n -P "$shell" -f "$1"
}

# --- resizing the pane ----------------------------------------------------

# cursor: where the pane's cursor stands, "x,y" (from 0).
cursor() { pane '#{cursor_x},#{cursor_y}'; }

# terminal_size: the size of the pane's terminal, as stty gives it: "ROWS COLUMNS".
terminal_size() { stty -F "$(pane '#{pane_tty}')" size 2>/dev/null; }

# wait_for_terminal_size WIDTH HEIGHT: tmux resizes the pane's terminal a
# little after the command; waits until the terminal has the size (and so
# the program its signal).
wait_for_terminal_size() {
    wait_until 10 output_is "$2 $1" terminal_size || fail "the terminal did not take the size $1x$2"
}

# The program asks where the cursor stands (ESC [6n) before it draws after
# a resize: cursor_queries counts the asks in what the pane was sent
# (tmux_record_output).
cursor_queries() { grep -ao "$(printf '\033')\[6n" "$WORK/raw" | wc -l; }
more_cursor_queries_than() { [ "$(cursor_queries)" -gt "$1" ]; }

# resize_and_wait WIDTH HEIGHT NAME: resizes the pane and waits until its
# terminal has the size and the program has asked where its cursor now is.
resize_and_wait() {
    local before
    before=$(cursor_queries)
    tmux_cmd resize-window -t e2e -x "$1" -y "$2"
    wait_for_terminal_size "$1" "$2"
    wait_until 10 more_cursor_queries_than "$before" || fail "$3: the program did not follow the resize"
}

# signal_pane_program SIGNAL PATTERN: sends a signal to that process.
signal_pane_program() {
    local pid
    pid=$(pane_process_pid "$2") || return 1
    kill "-$1" "$pid"
}
