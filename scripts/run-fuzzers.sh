#!/bin/sh
# Runs every fuzz target found in the fuzz build for a bounded time, all at once.
# usage: run-fuzzers.sh BUILD_DIR SECONDS
set -e
dir=$(cd "$1" && pwd); seconds=${2:-60}
pids=""; names=""
for f in $(find "$dir" -maxdepth 4 -type f -name '*_fuzz' -perm -u+x | sort); do
  name=$(basename "$f")
  corpus="$dir/corpus/$name"; mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" \
    > "$dir/$name.log" 2>&1 &
  pids="$pids $!"; names="$names $name"
done
status=0
set -- $names
for p in $pids; do
  if wait "$p"; then echo "fuzz: $1 passed"; else echo "fuzz: $1 FAILED"; tail -40 "$dir/$1.log"; status=1; fi
  shift
done
exit $status
