# Shared helpers for the whole-program tests: a scratch folder, a private
# tmux server at 80 by 25 to run the real binary at a real terminal, and the
# pass/fail tally (the closing line "N passed, N failed").
#
# A test script sources this file, calls check/fail for each behaviour and
# ends with `finish`. Environment: KLORDECK (and KLOR where built).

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

finish() {
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
}

# Bytes of a file as hex, for exact comparisons.
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# --- tmux ---------------------------------------------------------------

tmux_cmd() { tmux -L "$TMUX_SOCKET" "$@"; }

# Starts a shell in an 80x25 pane, in $WORK.
tmux_start() {
    local width=${1:-80} height=${2:-25}
    tmux_cmd -f /dev/null new-session -d -x "$width" -y "$height" -s e2e \
        "cd '$WORK' && env PS1='$ ' bash --norc --noprofile"
    tmux_cmd set -g escape-time 0
    tmux_cmd set -g status off
    wait_for_screen '\$' 5 >/dev/null
}

# Types a line at the pane's shell, as a user would.
tmux_type_line() { tmux_cmd send-keys -t e2e -l "$1"; tmux_cmd send-keys -t e2e Enter; }

# Sends tmux key names (Left, C-c, Enter, ...) or literal text with -l.
tmux_keys() { tmux_cmd send-keys -t e2e "$@"; }

tmux_screen() { tmux_cmd capture-pane -p -t e2e; }

# Clears the pane, so a wait for text sees only what comes next.
tmux_clear() {
    tmux_type_line "clear"
    local i=0
    while [ "$i" -lt 100 ] && [ -n "$(tmux_screen | sed -n '2,$p' | tr -d ' \n')" ]; do
        sleep 0.02; i=$((i + 1))
    done
    tmux_cmd clear-history -t e2e
}

# Waits until the pane shows text matching a grep pattern; prints the screen.
wait_for_screen() {
    local pattern=$1 seconds=${2:-10} i=0
    while [ "$i" -lt $((seconds * 20)) ]; do
        if tmux_screen | grep -q -- "$pattern"; then tmux_screen; return 0; fi
        sleep 0.05; i=$((i + 1))
    done
    tmux_screen
    return 1
}

# Waits until a file exists (a marker a command line writes when done).
wait_for_file() {
    local file=$1 seconds=${2:-10} i=0
    while [ "$i" -lt $((seconds * 20)) ]; do
        [ -e "$file" ] && return 0
        sleep 0.05; i=$((i + 1))
    done
    return 1
}

# Runs a command line at the pane's shell, with the terminal's settings saved
# before and after it and its exit status in $WORK/status.
# Usage: tmux_run_checked 'klordeck args' ; then read $WORK/{before,after,status}
tmux_run_checked() {
    rm -f "$WORK/status" "$WORK/before" "$WORK/after"
    tmux_clear
    tmux_type_line "stty -g > '$WORK/before'; $1; echo \$? > '$WORK/status.tmp'; stty -g > '$WORK/after'; mv '$WORK/status.tmp' '$WORK/status'"
}

# The pid of the newest process in this test's pane whose command line
# matches the pattern (other tests run the same binaries at the same time).
pane_process_pid() {
    local shell
    shell=$(tmux_cmd display -p -t e2e '#{pane_pid}')
    pgrep -n -P "$shell" -f "$1"
}

# signal_pane_program SIGNAL PATTERN: sends a signal to that process.
signal_pane_program() {
    local pid
    pid=$(pane_process_pid "$2") || return 1
    kill "-$1" "$pid"
}
