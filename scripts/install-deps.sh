#!/bin/sh
# Installs the Debian packages that one kind of work needs, and does nothing
# when they are all there already.
#   build: the compiler, CMake and the sound libraries (libao, libpulse,
#          libsoxr), for building the two programs and for the demo
#   test:  what `make check` and `make bench` need besides: GoogleTest,
#          clang for the fuzzers, tmux for the terminal tests, sox for the
#          player's oracle, a private PulseAudio server for its sound, and
#          the rest of the tests' tools (procps for pgrep, GNU time, ...).
#          The committed example sounds need espeak-ng too, but only to be
#          made again by hand (examples/make.sh): it is not installed here.
# usage: install-deps.sh build|test
set -e
BUILD_PACKAGES="cmake make g++ pkg-config libao-dev libpulse-dev libsoxr-dev"
TEST_PACKAGES="$BUILD_PACKAGES libgtest-dev libgmock-dev clang libclang-rt-14-dev clang-format \
  tmux faketime sox libsox-fmt-all procps util-linux time \
  pulseaudio pulseaudio-utils libasound2-plugins"
case "${1:-}" in
  build) PACKAGES=$BUILD_PACKAGES ;;
  test) PACKAGES=$TEST_PACKAGES ;;
  *) echo "usage: install-deps.sh build|test" >&2; exit 2 ;;
esac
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
