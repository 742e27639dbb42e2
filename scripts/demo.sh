#!/bin/sh
# Shows the program at work: copies the demo folder to a scratch folder and
# runs `klordeck D` there with the built player first on PATH, so that a
# random sound plays after its description (or the player says plainly that
# the machine has no sound device).
# usage: demo.sh [BUILD_DIR]
set -e
build=$(cd "${1:-build}" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top"/examples/*.VOC "$top/examples/KLORDECK.DAT" "$work/"
cd "$work"
status=0
unset COMSPEC  # the program's own interpreter finds klor on PATH
PATH="$build/src/klor:$PATH" "$build/src/klordeck" D || status=$?
exit $status
