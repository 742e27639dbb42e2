# Shared by the benchmark scripts: the binaries they need, a scratch folder
# and the peak memory of a run.

# need_binary VAR: the variable (KLORDECK, KLOR) must name a built binary;
# it is made absolute, for the runs made in other folders.
need_binary() {
  eval "need_path=\${$1:-}"
  [ -x "$need_path" ] || { echo "$(basename "$0"): $1 must name the built binary (got [$need_path])" >&2; exit 1; }
  eval "$1=\$(realpath \"\$need_path\")"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/klordeck-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# peak_kb COMMAND...: the peak resident set of one run, in kilobytes (GNU
# time, Debian package `time`), or n/a.
peak_kb() {
  if /usr/bin/time -f %M -o "$work/mem" "$@" > /dev/null 2>&1 < /dev/null; then
    tail -n 1 "$work/mem"
  else
    echo n/a
  fi
}
