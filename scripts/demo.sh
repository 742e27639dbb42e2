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
# klordeck ends with the player's status, and the player's 4 here is a
# machine without a sound device: the demo has still shown the pick and its
# description, so it says so and is done.
if [ "$status" -eq 4 ]; then
  echo "demo: no sound device here, so nothing was heard; on a machine with one, the sound plays"
  status=0
fi
exit $status
