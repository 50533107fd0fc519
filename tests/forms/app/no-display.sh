#!/usr/bin/env bash
# The real program with no graphical display: one line that says so and how to
# run it, status 1, no core dump and no settings file.
set -euo pipefail
velmora="$1"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
ulimit -c 0

fail() {
  echo "no-display: $*"
  exit 1
}

# Runs the program with these variables set (and the display ones cleared) and
# checks the line it gives; $1 is a part the line must hold.
check() {
  local expected="$1"
  shift
  local out status=0
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$velmora" 2>&1)" || status=$?
  [[ "$status" == 1 ]] || fail "with ${*:-nothing set}: exit status $status, not 1: $out"
  [[ "$(printf '%s\n' "$out" | wc -l)" == 1 ]] || fail "with ${*:-nothing set}: more than one line: $out"
  [[ "$out" == *"$expected"* ]] || fail "with ${*:-nothing set}: \"$out\" lacks \"$expected\""
  [[ "$out" == *"desktop session"* ]] || fail "with ${*:-nothing set}: \"$out\" does not say how to run it"
}

check "no graphical display was found (DISPLAY and WAYLAND_DISPLAY are not set)"
check "DISPLAY=:987 could not be opened" DISPLAY=:987
[[ -z "$(ls -A "$config")" ]] || fail "settings were written: $(ls -AR "$config")"
echo "no-display: one line and status 1, nothing stored"
