#!/usr/bin/env bash
# Renews docs/screenshot.png from the window's own picture test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$root/build}"
cmake --build "$build" --target tst_window_pictures
(cd "$build/tests/forms/window" && QT_QPA_PLATFORM=offscreen ./tst_window_pictures pictures:screenshot)
cp "$build/tests/forms/window/pictures/screenshot.png" "$root/docs/screenshot.png"
echo "docs/screenshot.png renewed"
