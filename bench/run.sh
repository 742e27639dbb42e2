#!/bin/sh
# Runs every benchmark of the project (bench/*_bench.sh) against a build.
# usage: bench/run.sh [BUILD_DIR]  (a build with the tests, build-check by default)
set -e
build=$(cd "${1:-build-check}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for script in "$here"/*_bench.sh; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script")"
  KLORDECK="$build/src/klordeck" KLOR="$build/src/klor/klor" sh "$script"
done
