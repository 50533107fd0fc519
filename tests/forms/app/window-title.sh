#!/usr/bin/env bash
# The real program on a real X server (Xvfb): the title the window system shows
# is the main window's own caption, with nothing added to it.
set -euo pipefail
velmora="$1"
for tool in Xvfb xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "window-title: $tool is missing (scripts/install-deps.sh --test)"; exit 1; }
done
work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
  [[ -n "$app" ]] && kill -KILL "$app" 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window-title: $*"
  exit 1
}

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$velmora" 2>"$work/velmora.log" &
app=$!

# Every title a window of the program carries.
titles() {
  local id
  for id in $(xwininfo -root -tree | grep -o '^ *0x[0-9a-f]*'); do
    xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
  done
}

found=""
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || fail "velmora ended by itself: $(cat "$work/velmora.log")"
  found="$(titles)"
  # Qt's own helper windows carry titles too; the main window's starts with the name.
  printf '%s\n' "$found" | grep -q '^Velmora' && break
  sleep 0.1
done
printf '%s\n' "$found" | grep -q '^Velmora' || fail "no main window appeared: $found"
printf '%s\n' "$found" | grep -qx 'Velmora - шестиструнная' ||
  fail "the main window is titled: $(printf '%s\n' "$found" | grep '^Velmora')"
if printf '%s\n' "$found" | grep -q ' — Velmora'; then
  fail "a title has the program's name added: $found"
fi

kill -TERM "$app"
status=0
wait "$app" || status=$?
app=""
[[ "$status" == 0 ]] || fail "closing on SIGTERM exited with $status"
echo "window-title: \"Velmora - шестиструнная\", as its caption"
