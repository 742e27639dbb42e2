#!/bin/sh
# Installs the Debian packages that building, testing and the demo need.
# Does nothing when every package is already there.
set -e
PACKAGES="cmake make g++ clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev \
  tmux faketime sox libsox-fmt-all espeak-ng libao-dev libsoxr-dev pkg-config util-linux time \
  pulseaudio pulseaudio-utils libasound2-plugins"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "install-deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
