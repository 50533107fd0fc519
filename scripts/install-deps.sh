#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Velmora need,
# and only those that are missing. Uses apt-get directly as root, sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libfluidsynth-dev libpulse-dev libglib2.0-dev libdbus-1-dev fluid-soundfont-gm
  libaubio-dev libfftw3-dev libsndfile1-dev
  fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${1:-}" == "--test" ]]; then
  # poppler-utils: pdftoppm, to render the chord sheets back to pictures. freepats: recordings
  # of real plucked guitar strings for the listening tests. pulseaudio and pactl
  # (pulseaudio-utils): the private sound servers the capture, sound and window tests play into.
  # xvfb and x11-utils: a real X server and xprop, for the window titles the window system shows.
  packages+=(freepats poppler-utils pulseaudio pulseaudio-utils xvfb x11-utils imagemagick desktop-file-utils appstream dpkg-dev clang libclang-rt-14-dev clang-format clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
else
  SUDO=(sudo)
fi
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
