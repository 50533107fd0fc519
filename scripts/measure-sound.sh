#!/usr/bin/env bash
# The sound figures, on an idle machine and again with every core busy: click to note-on,
# arpeggio spacing, note-on to audio for each block size and target buffer of the program's
# own stream, a minute of chords for the dropouts, and the dropouts the sound server saw while
# each stream played.
#
#   scripts/measure-sound.sh [BUILD_DIR] [SECONDS]   (default: build, 60; benchmarks must be built)
#
# A private PulseAudio server with a null sink is started for the measurement, so that the
# figures do not depend on the desktop's device and no one hears the clicks; its log, at debug
# level, is where the dropouts are counted ("Implicit underrun" of the program's stream,
# "Velmora"). The null sink consumes audio by the clock as a device would, but a real device
# adds its own buffer on top of what is measured here. SECONDS is how long the dropout run
# plays its chords for each configuration.
#
# Needs: pulseaudio and pulseaudio-utils (pactl), python3; stress-ng for the busy half (falls
# back to shell loops without it).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
seconds="${2:-60}"
window_bench="$build/tests/benchmarks/forms/window_benchmarks"
sound_bench="$build/tests/benchmarks/sound/sound_benchmarks"
for program in "$window_bench" "$sound_bench"; do
  [[ -x "$program" ]] || { echo "missing $program: build the benchmarks first" >&2; exit 1; }
done
command -v pulseaudio >/dev/null || { echo "pulseaudio is missing" >&2; exit 1; }

scratch="$(mktemp -d /tmp/velmora-sound.XXXXXX)"
chmod 700 "$scratch"
export XDG_RUNTIME_DIR="$scratch" HOME="$scratch" PULSE_SERVER="unix:$scratch/pulse/native"
unset DISPLAY
log="$scratch/pulse.log"
busy_pids=()
cleanup() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -f "$scratch/pulse/pid" ]]; then
    kill "$(cat "$scratch/pulse/pid")" 2>/dev/null || true
  fi
  sleep 0.5
  rm -rf "$scratch"
}
trap cleanup EXIT

pulseaudio -n -D --exit-idle-time=-1 --log-level=debug --log-time=1 \
  --log-target="file:$log" \
  -L "module-native-protocol-unix socket=$scratch/pulse/native" \
  -L "module-null-sink sink_name=velmora_measure"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info | grep -E 'Server Version|Default Sink'

busy() {
  local cores
  cores="$(nproc)"
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$cores" --timeout 3600 --quiet &
    busy_pids+=($!)
  else
    for _ in $(seq "$cores"); do
      bash -c 'while :; do :; done' &
      busy_pids+=($!)
    done
  fi
  sleep 2
}

idle() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}

# Dropouts of each FluidSynth stream the server saw since line $1 of its log, with the period
# it was opened with (its target length) and how long it played.
dropouts() {
  tail -n +"$1" "$log" | python3 "$scratch/dropouts.py"
}
cat >"$scratch/dropouts.py" <<'PYTHON'
import re, sys
# Each stream of the program's as the server opened it: the buffer asked for (tlength) and the
# block it is asked for at a time (minreq), how long it played and how often it ran dry.
streams, current = [], None
for line in sys.stdin:
    t = re.match(r"\(\s*([\d.]+)\|", line)
    now = float(t.group(1)) if t else 0.0
    m = re.search(r"Requested tlength=([\d.]+) ms, minreq=([\d.]+) ms", line)
    if m:
        current = {"tlength": float(m.group(1)), "minreq": float(m.group(2)), "start": now,
                   "dropouts": 0}
        streams.append(current)
    elif current and "Implicit underrun of 'Velmora'" in line:
        current["dropouts"] += 1
    elif current and "Freeing input" in line and "Velmora" in line:
        current["end"] = now
        current = None
print("   block  target     played  dropouts  per minute")
for s in streams:
    played = s.get("end", s["start"]) - s["start"]
    block = round(s["minreq"] * 44.1)
    rate = s["dropouts"] * 60 / played if played > 0 else 0
    print(f"  {block:6d}  {s['tlength']:5.2f} ms  {played:7.1f} s  {s['dropouts']:8d}  {rate:10.1f}")
PYTHON

run() {
  local label="$1"
  echo
  echo "=== $label; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  local start
  start=$(($(wc -l <"$log") + 1))
  "$window_bench" --benchmark_filter='BM_TonicClickToFirstNoteOn|BM_TonicClickArpeggioSpacing|BM_TonicClickToAudio' \
    --benchmark_counters_tabular=false 2>&1 | grep -E '^BM_|ERROR'
  "$sound_bench" --benchmark_filter='BM_ArpeggioSpacing' \
    --benchmark_repetitions=5 --benchmark_counters_tabular=false 2>&1 | grep -E '^BM_|ERROR'
  echo "note-on to audio and the stream's dropouts, per block size and buffer ($label):"
  "$sound_bench" --benchmark_filter='BM_NoteOnToAudio' \
    --benchmark_counters_tabular=false 2>&1 | grep -E '^BM_|ERROR'
  echo "a chord every 200 ms for $seconds s ($label):"
  VELMORA_DROPOUT_SECONDS="$seconds" "$sound_bench" --benchmark_filter='BM_StreamDropouts' \
    --benchmark_counters_tabular=false 2>&1 | grep -E '^BM_|ERROR'
  echo "dropouts seen by the server ($label):"
  dropouts "$start"
}

echo "$(nproc) cores: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-)"
run "idle"
busy
run "every core busy ($(nproc) $(command -v stress-ng >/dev/null && echo 'stress-ng --cpu' || echo 'shell loops'))"
idle
