#!/usr/bin/env bash
# Start-up time and memory of a desktop program, measured from outside: the time from
# launching it to the map of its main window on a private X server, and its resident memory
# then and a little later. Velmora by default; any program whose window title is known can be
# measured the same way, side by side:
#
#   scripts/measure-startup.sh [-n RUNS] [-t TITLE_REGEX] [-s SETTLE_S] [--no-floor] [--] [PROGRAM [ARGS...]]
#   scripts/measure-startup.sh -n 15 build-perf/forms/velmora
#   scripts/measure-startup.sh -n 15 -t '^TuxGuitar - ' -- tuxguitar
#
# Beside the program, run for run, the script measures the floor: a Qt Widgets program of one
# label and nothing else, built here with the same compiler and Qt (pkg-config Qt6Widgets), and
# prints the program's median over the floor's. --no-floor leaves it out.
#
# The window is found by its title as the X server reports the map, so the program needs no
# option or variable of its own. Velmora's main window computes До major before it is shown
# and opens the synthesiser once it is, off the user-interface thread: the map marks the
# window and the chord, the audio stream column (2 s later) the sound. The first run warms the disk
# cache and writes the programs' first-run files; it is reported apart and left out of the
# median. The time of the first window of any title is given too: TuxGuitar shows a splash
# screen titled "TuxGuitar " before its main window, "TuxGuitar - Untitled.tg".
#
# Needs: Xvfb (xvfb), python3 and libX11 (present wherever Qt runs on X11), pulseaudio and
# pulseaudio-utils. The synthesiser is to open its audio output for real: when no PulseAudio
# server answers (pactl info), a private one with a null sink is started for the measurement.
# Each run says whether the program had a playback stream on the server.
set -euo pipefail

runs=15
title='^Velmora'
settle=2
floor=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    -t) title="$2"; shift 2 ;;
    -s) settle="$2"; shift 2 ;;
    --no-floor) floor=0; shift ;;
    --) shift; break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
here="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $# -eq 0 ]]; then
  set -- "$here/build/forms/velmora"
fi

for tool in Xvfb python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: apt-get install xvfb python3" >&2
    exit 1
  fi
done

# A private display and settings, so that nothing of the user's is read or changed.
scratch="$(mktemp -d /tmp/velmora-startup.XXXXXX)"
display_number=$((60 + RANDOM % 200))
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
  if [[ -f "$scratch/runtime/pulse/pid" ]]; then
    kill "$(cat "$scratch/runtime/pulse/pid")" 2>/dev/null || true
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -e "/tmp/.X11-unix/X$display_number" ]] && break
  sleep 0.05
done

mkdir -p "$scratch/home" "$scratch/config"

# The floor: what any Qt Widgets program costs to show one window on this machine.
floor_program=""
if [[ "$floor" == 1 ]]; then
  cat >"$scratch/floor.cpp" <<'CPP'
#include <QApplication>
#include <QLabel>
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Qt floor"));
  label.setWindowTitle(QStringLiteral("Qt floor"));
  label.show();
  return QApplication::exec();
}
CPP
  if ! c++ -O2 -fPIC -std=c++17 "$scratch/floor.cpp" -o "$scratch/qt-floor" \
      $(pkg-config --cflags --libs Qt6Widgets) 2>"$scratch/floor.log"; then
    echo "the floor program did not build (qt6-base-dev, pkg-config):" >&2
    cat "$scratch/floor.log" >&2
    exit 1
  fi
  floor_program="$scratch/qt-floor"
fi
if ! pactl info >/dev/null 2>&1; then
  mkdir -m 700 "$scratch/runtime"
  export XDG_RUNTIME_DIR="$scratch/runtime"
  HOME="$scratch/home" pulseaudio -n -D --exit-idle-time=-1 --log-target=stderr \
    -L "module-native-protocol-unix" -L "module-null-sink sink_name=velmora_measure" \
    2>"$scratch/pulse.log"
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  echo "No sound server answered: started a private PulseAudio server with a null sink."
fi

DISPLAY=":$display_number" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
  python3 - "$runs" "$title" "$settle" "$floor_program" "$@" <<'PYTHON'
import ctypes, ctypes.util, os, re, select, signal, statistics, subprocess, sys, time

runs, settle = int(sys.argv[1]), float(sys.argv[3])
floor_program = sys.argv[4]
# What is measured: the program, and the floor beside it run for run.
subjects = [("program", sys.argv[5:], re.compile(sys.argv[2]))]
if floor_program:
    subjects.append(("floor", [floor_program], re.compile("^Qt floor$")))

x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
# A window may be gone before we look at it; the default handler would end this script.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(ERROR_HANDLER)

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the X display")
root = x.XDefaultRootWindow(display)
CREATE_NOTIFY, MAP_NOTIFY, PROPERTY_NOTIFY, CLIENT_MESSAGE = 16, 19, 28, 33
SUBSTRUCTURE_NOTIFY, PROPERTY_CHANGE = 1 << 19, 1 << 22
NET_WM_NAME = x.XInternAtom(display, b"_NET_WM_NAME", 0)
WM_NAME = x.XInternAtom(display, b"WM_NAME", 0)
WM_PROTOCOLS = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
WM_DELETE_WINDOW = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)


def window_title(window):
    for atom in (NET_WM_NAME, WM_NAME):
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                                ctypes.byref(data)) == 0 and data.value:
            text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
            x.XFree(data)
            if text:
                return text
    return ""


def tree(pid):
    """The process and all its descendants (a launcher script starts the real program)."""
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        try:
            with open(f"/proc/{p}/task/{p}/children") as f:
                todo += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return found


def resident_mb(pid):
    total = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


def pulse_stream(pid):
    """Whether one of the process tree's PulseAudio clients has a playback stream."""
    try:
        out = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True,
                             timeout=5).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    pids = {str(p) for p in tree(pid)}
    return any(m in pids for m in re.findall(r'application\.process\.id = "(\d+)"', out))


def wait_for_window(deadline, title):
    """Reads X events until a window whose title matches is mapped; returns that moment, the
    window, and the moment of the first map of any window (a splash screen comes first)."""
    mapped = set()
    first = None
    event = ctypes.create_string_buffer(192)
    fd = x.XConnectionNumber(display)
    while time.monotonic() < deadline:
        if not x.XPending(display):
            select.select([fd], [], [], 0.05)
            continue
        x.XNextEvent(display, event)
        now = time.monotonic()
        kind = ctypes.c_int.from_buffer(event, 0).value
        if kind == CREATE_NOTIFY:
            # Watch the new top-level window's title, which may come after its map.
            x.XSelectInput(display, ctypes.c_ulong.from_buffer(event, 40).value, PROPERTY_CHANGE)
        elif kind == MAP_NOTIFY:
            window = ctypes.c_ulong.from_buffer(event, 40).value
            mapped.add(window)
            first = first or now
            if title.search(window_title(window)):
                return now, window, first
        elif kind == PROPERTY_NOTIFY:
            window = ctypes.c_ulong.from_buffer(event, 32).value
            if window in mapped and title.search(window_title(window)):
                return now, window, first
    return None, None, first


def ask_to_close(window):
    """What a window manager's close button sends: WM_DELETE_WINDOW, so the program ends as
    when a user closes it (TuxGuitar leaves its single-instance lock behind on a signal)."""
    event = ctypes.create_string_buffer(192)
    ctypes.c_int.from_buffer(event, 0).value = CLIENT_MESSAGE
    ctypes.c_ulong.from_buffer(event, 32).value = window
    ctypes.c_ulong.from_buffer(event, 40).value = WM_PROTOCOLS
    ctypes.c_int.from_buffer(event, 48).value = 32
    ctypes.c_long.from_buffer(event, 56).value = WM_DELETE_WINDOW
    x.XSendEvent(display, window, 0, 0, event)
    x.XFlush(display)


def stop(process, window):
    """Closes the window; SIGTERM to the whole session after 10 s, SIGKILL after 10 more."""
    members = tree(process.pid)

    def ended(seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            process.poll()
            if not any(os.path.exists(f"/proc/{p}") for p in members):
                return True
            time.sleep(0.02)
        return False

    if window is not None:
        # A program still busy starting may not answer the first request.
        for _ in range(10):
            ask_to_close(window)
            if ended(1):
                return process.wait()
        print("  the window did not close; SIGTERM", file=sys.stderr)
    os.killpg(process.pid, signal.SIGTERM)
    if not ended(10):
        for p in members:
            try:
                os.kill(p, signal.SIGKILL)
            except OSError:
                pass
    return process.wait()


def measure(command, title):
    start = time.monotonic()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    shown, window, first = wait_for_window(start + 60, title)
    if shown is None:
        stop(process, None)
        sys.exit(f"{command[0]}: no window matching {title.pattern} within 60 s")
    at_map = resident_mb(process.pid)
    time.sleep(settle)
    later = resident_mb(process.pid)
    stream = pulse_stream(process.pid)
    stop(process, window)
    # Leave the events of this run's windows behind.
    while x.XPending(display):
        x.XNextEvent(display, ctypes.create_string_buffer(192))
    return 1000 * (shown - start), at_map, later, 1000 * (first - start), stream


results = {name: [] for name, _, _ in subjects}
for run in range(runs + 1):
    for name, command, title in subjects:
        shown, at_map, later, first, stream = measure(command, title)
        label = "warm-up" if run == 0 else f"run {run}"
        print(f"{label:8} {name:8} shown {shown:7.1f} ms (first window {first:7.1f} ms)"
              f"  rss at map {at_map:6.1f} MB  after {settle:g} s {later:6.1f} MB"
              f"  audio stream {stream}", flush=True)
        if run:
            results[name].append((shown, at_map, later, first))

for name, command, _ in subjects:
    rows = results[name]
    shown_ms = sorted(r[0] for r in rows)
    print(f"\n{' '.join(command)}: {runs} runs")
    print(f"shown: median {statistics.median(shown_ms):.1f} ms, min {shown_ms[0]:.1f} ms, "
          f"max {shown_ms[-1]:.1f} ms; first window of any title: median "
          f"{statistics.median(r[3] for r in rows):.1f} ms")
    print(f"resident at map: median {statistics.median(r[1] for r in rows):.1f} MB; "
          f"after {settle:g} s: median {statistics.median(r[2] for r in rows):.1f} MB")
if floor_program:
    program = statistics.median(r[0] for r in results["program"])
    bare = statistics.median(r[0] for r in results["floor"])
    print(f"\nshown, program over floor: {program:.1f} / {bare:.1f} ms = {program / bare:.2f}")
PYTHON
