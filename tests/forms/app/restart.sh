#!/usr/bin/env bash
# Starts the real program twice on a fresh configuration folder. The first run is
# ended the way a desktop session ends it (SIGTERM, which closes the main window):
# its settings must be stored. A run ended by SIGKILL stores nothing.
set -euo pipefail
velmora="$1"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
file="$config/Tarvenik/Velmora.conf"

run_and_end() {
  local signal="$1"
  "$velmora" &
  local pid=$!
  sleep 2
  kill -0 "$pid" || { echo "velmora ended by itself"; exit 1; }
  kill "-$signal" "$pid"
  local status=0
  wait "$pid" || status=$?
  echo "$status"
}

status=$(run_and_end KILL)
[[ ! -e "$file" ]] || { echo "a killed run stored settings"; exit 1; }

mkdir -p "$(dirname "$file")"
printf '[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"SixSeven"=dword:00000007\n"Si"=sz:"B"\n"Scale"=dword:00000096\n' >"$file"
status=$(run_and_end TERM)
[[ "$status" == 0 ]] || { echo "closing on SIGTERM exited with $status"; exit 1; }
for name in Bas2Ton Si SixSeven AutoSound SoundType VoiceType ShowVoicings; do
  grep -q "\"$name\"=" "$file" || { echo "closing did not store $name"; cat "$file"; exit 1; }
done
grep -q '"SixSeven"=dword:00000007' "$file" || { echo "the guitar type was not kept"; cat "$file"; exit 1; }
grep -q '"Si"=sz:"B"' "$file" || { echo "the letter for Си was not kept"; cat "$file"; exit 1; }
# A run at 150 % keeps its scale.
grep -q '"Scale"=dword:00000096' "$file" || { echo "the scale was not kept"; cat "$file"; exit 1; }
echo "restart: settings kept across a closed run, nothing stored by a killed one"
