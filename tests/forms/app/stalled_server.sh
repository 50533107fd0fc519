#!/usr/bin/env bash
# The real program playing through a PulseAudio server of its own when that server stalls
# (SIGSTOP) or never answers: SIGTERM still ends it within a few seconds with the settings
# stored, and a server that takes the connection and never answers does not keep the program
# from starting and ending. Skipped (status 77) where no PulseAudio server can be started.
set -euo pipefail
velmora="$1"
for tool in pulseaudio pactl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill -CONT "$server_pid" 2>/dev/null || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$scratch/config" HOME="$scratch" XDG_RUNTIME_DIR="$scratch"
file="$XDG_CONFIG_HOME/Tarvenik/Velmora.conf"

# Ends the program with SIGTERM; `status` becomes its exit status, or "hung" after 10 s.
end_it() {
  local pid="$1"
  kill -TERM "$pid"
  for _ in $(seq 100); do
    # A child that has ended is a zombie until it is waited for.
    if [[ ! -e "/proc/$pid" || "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" == Z ]]; then
      status=0
      wait "$pid" || status=$?
      return
    fi
    sleep 0.1
  done
  status=hung
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
}

pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
  --log-target="file:$scratch/server.log" \
  -L "module-native-protocol-unix socket=$scratch/native auth-anonymous=1" \
  -L module-null-sink &
server_pid=$!
for _ in $(seq 100); do [[ -S "$scratch/native" ]] && break; sleep 0.05; done
[[ -S "$scratch/native" ]] || { echo "no PulseAudio server could be started here"; exit 77; }
export PULSE_SERVER="unix:$scratch/native"

# A chord plays at start (automatic sound is on by default); then the server stalls.
"$velmora" &
pid=$!
for _ in $(seq 300); do
  [[ -n "$(pactl list short sink-inputs 2>/dev/null)" ]] && break
  kill -0 "$pid" || { echo "velmora ended by itself"; exit 1; }
  sleep 0.1
done
[[ -n "$(pactl list short sink-inputs 2>/dev/null)" ]] || { echo "velmora never played"; exit 1; }
sleep 0.5
kill -STOP "$server_pid"
sleep 0.5
end_it "$pid"
kill -CONT "$server_pid"
[[ "$status" == 0 ]] || { echo "SIGTERM with the server stopped: $status"; exit 1; }
grep -q '"AutoSound"=' "$file" || { echo "the settings were not stored"; exit 1; }

# A server that takes every connection and never answers.
rm -f "$file"
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(64)
kept = [s.accept()[0]]
open(sys.argv[2], "w").close()
time.sleep(120)
' "$scratch/hung" "$scratch/knocked" &
hung_pid=$!
for _ in $(seq 100); do [[ -S "$scratch/hung" ]] && break; sleep 0.05; done
PULSE_SERVER="unix:$scratch/hung" "$velmora" &
pid=$!
# The open knocks once the window is up (and the program answers SIGTERM).
for _ in $(seq 300); do [[ -e "$scratch/knocked" ]] && break; sleep 0.1; done
[[ -e "$scratch/knocked" ]] || { echo "velmora never asked the server"; exit 1; }
end_it "$pid"
kill "$hung_pid" 2>/dev/null || true
[[ "$status" == 0 ]] || { echo "SIGTERM while the open waits for a silent server: $status"; exit 1; }
grep -q '"AutoSound"=' "$file" || { echo "the settings were not stored"; exit 1; }
echo "stalled server: the program ended on SIGTERM both times, settings stored"
