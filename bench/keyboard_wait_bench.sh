#!/bin/sh
# CPU time of a process that waits 10 s at a yes-or-no question: key poll
# called in a loop at a real terminal (tmux), as build mode asks. Prints the
# user and system time it used, the share of one core, and how often it
# woke: its voluntary context switches (/proc/PID/status) in the first 3 s
# and in the whole wait.
# usage: KLORDECK=build-check/src/klordeck [WAIT_SECONDS=10] sh bench/keyboard_wait_bench.sh
set -eu
probe=${KEYBOARD_PROBE:-$(dirname "${KLORDECK:?}")/../tests/keyboard_probe}
[ -x "$probe" ] || { echo "no keyboard_probe at $probe (a build with the tests)"; exit 1; }
seconds=${WAIT_SECONDS:-10}
work=$(mktemp -d)
socket="klordeck-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "'$probe' '$work/out' poll"
tmux -L "$socket" set -g escape-time 0
pid=""
i=0
while [ -z "$pid" ] && [ $i -lt 100 ]; do
    pid=$(pgrep -n -f "$probe '$work/out'" || pgrep -n -f "$work/out" || true)
    sleep 0.05; i=$((i + 1))
done
[ -n "$pid" ] || { echo "the probe did not start"; exit 1; }
sleep 0.5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
user_ticks() { awk '{ print $14 }' "/proc/$pid/stat"; }
run_ns() { cut -d" " -f1 "/proc/$pid/schedstat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
start=$(ticks); start_ns=$(run_ns); start_user=$(user_ticks); start_switches=$(switches)
sleep 3
switches_3s=$(( $(switches) - start_switches ))
[ "$seconds" -le 3 ] || sleep $((seconds - 3))
switches_all=$(( $(switches) - start_switches ))
used=$(( $(ticks) - start )); used_ns=$(( $(run_ns) - start_ns )); used_user=$(( $(user_ticks) - start_user ))
hz=$(getconf CLK_TCK)
tmux -L "$socket" send-keys y
i=0
while [ ! -s "$work/out" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
echo "key poll waiting ${seconds} s at a terminal: $used ticks of 1/$hz s of CPU" \
     "($(awk -v t="$used" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f%%", 100 * t / hz / s }') of one core)"
echo "of which in the program itself (user time): $used_user ticks"
echo "on the processor (schedstat): $((used_ns / 1000000)) ms"
echo "voluntary context switches: $switches_3s in the first 3 s, $switches_all in ${seconds} s"
echo "answer taken: $(cat "$work/out" 2>/dev/null || echo none)"
