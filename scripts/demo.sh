#!/bin/sh
# Runs klordeck as a user would, in a scratch folder (until a demo folder exists).
set -e
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$OLDPWD/$build/src/klordeck" || true
