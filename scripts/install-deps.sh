#!/bin/sh
# Installs the Debian packages that one kind of work needs, with one line
# that says what it does (apt-get's own output goes to a log, shown only if
# it fails).
#   build: the compiler, CMake, the sound libraries (libao, libpulse,
#          libsoxr), terminfo (libtinfo, from libncurses-dev) and the
#          libraries that keep a replaced file's access control list and
#          extended attributes (libacl, libattr), for building the two
#          programs and for the demo
#   deb:   what building needs and dpkg-dev and file, with which CPack works
#          out the package's dependencies (make deb)
#   test:  what `make check` and `make bench` need besides: GoogleTest,
#          clang and its fuzzing runtime for the fuzzers, tmux for the
#          terminal tests (and dash, a second shell for job control),
#          sox for the player's oracle, a private PulseAudio server for its
#          sound, mandoc for the manual pages, and the rest of the tests'
#          tools (procps for pgrep, util-linux for setpriv, unshare and
#          flock, GNU time, locales for localedef, acl, attr and strace for
#          the tests of replaced files, ...).
#          The committed example sounds need espeak-ng too, but only to be
#          made again by hand (examples/make.sh): it is not installed here.
# `install-deps.sh missing KIND` installs nothing: it names the packages of
# that kind that are missing, on one line, and ends with status 0.
# usage: install-deps.sh [missing] build|deb|test
set -e
BUILD_PACKAGES="cmake make g++ pkg-config libao-dev libpulse-dev libsoxr-dev libncurses-dev libacl1-dev libattr1-dev"
DEB_PACKAGES="$BUILD_PACKAGES dpkg-dev file"
TEST_PACKAGES="$DEB_PACKAGES libgtest-dev libgmock-dev clang clang-format \
  tmux dash faketime sox libsox-fmt-all procps util-linux time locales mandoc acl attr strace \
  pulseaudio pulseaudio-utils libasound2-plugins"

only_name=no
if [ "${1:-}" = missing ]; then only_name=yes; shift; fi
kind=${1:-}
case "$kind" in
  build) PACKAGES=$BUILD_PACKAGES ;;
  deb) PACKAGES=$DEB_PACKAGES ;;
  test) PACKAGES=$TEST_PACKAGES ;;
  *) echo "usage: install-deps.sh [missing] build|deb|test" >&2; exit 2 ;;
esac

missing_of() {
  missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
  done
}

# The fuzzers link the fuzzing runtime of the clang that is installed,
# which Debian packages by clang's version (libclang-rt-14-dev) since it
# split it from libclang-common-N-dev, which clang pulls in: the package is
# named only when clang does not find the runtime.
clang_runtime() {
  command -v clang++ >/dev/null || return 0
  runtime="libclang_rt.fuzzer-$(uname -m).a"
  [ "$(clang++ -print-file-name="$runtime")" = "$runtime" ] || return 0
  version=$(clang++ --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -1)
  [ -z "$version" ] || echo "libclang-rt-$version-dev"
}

install_packages() {
  missing_of "$@"
  [ -n "$missing" ] || return 0
  echo "install-deps: installing with apt-get, for $kind:$missing"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  log=$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX")
  export DEBIAN_FRONTEND=noninteractive
  if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "install-deps: apt-get could not install$missing" >&2
    exit 1
  fi
  rm -f "$log"
}

if [ "$only_name" = yes ]; then
  if ! command -v dpkg-query >/dev/null; then exit 0; fi
  missing_of $PACKAGES
  [ -z "$missing" ] || echo "install-deps: missing for $kind:$missing (sh scripts/install-deps.sh $kind installs them)"
  exit 0
fi

install_packages $PACKAGES
if [ "$kind" = test ]; then install_packages $(clang_runtime); fi
