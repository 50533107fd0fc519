#!/usr/bin/env bash
# CI: makes the Debian package in the given build folder, installs it with apt,
# checks the installed menu entry and metainfo with their validators, starts the
# installed programs once, and removes the package again.
#
#   scripts/package-test.sh BUILD_DIR
#
# Installs and removes the package "velmora" on this machine: as root with
# apt-get directly, through sudo otherwise.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "$1")"
app_id="io.github.tarvenik.Velmora"

fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}
step() {
  echo "package-test: $*"
}

if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
else
  SUDO=(sudo)
fi

"$root/scripts/install-deps.sh" --test
for tool in cpack desktop-file-validate appstreamcli dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --test installs it)"
done

step "building in $build"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON
fi
cmake --build "$build"

step "making the package"
rm -f "$build"/velmora_*.deb
(cd "$build" && cpack -G DEB) || fail "cpack could not make the package"
debs=("$build"/velmora_*_amd64.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one velmora_<version>_amd64.deb in $build"
deb="${debs[0]}"
step "made $(basename "$deb")"
dpkg-deb --field "$deb" Depends

# From here on the package is on the machine; take it off again however we end.
scratch="$(mktemp -d)"
remove_package() {
  local status=$?
  if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q "install ok installed"; then
    step "removing the package"
    DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get remove -y -qq velmora >/dev/null ||
      { echo "package-test: FAILED: apt-get remove velmora" >&2; status=1; }
  fi
  rm -rf "$scratch"
  exit "$status"
}
trap remove_package EXIT

step "installing the package with apt"
# --reinstall: a package of the same version left by an earlier run is replaced too.
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --reinstall "$deb" ||
  fail "apt-get could not install $(basename "$deb")"

installed_file() {
  dpkg -L velmora | grep -qx "$1" || fail "the package does not hold $1"
  [[ -f "$1" ]] || fail "$1 is not on disk after installing"
}

desktop="/usr/share/applications/$app_id.desktop"
installed_file "$desktop"
step "desktop-file-validate $desktop"
# It returns 0 on errors that it calls "will be fatal in the future"; they count here.
if ! output="$(desktop-file-validate "$desktop" 2>&1)"; then
  echo "$output"
  fail "desktop-file-validate rejects $desktop"
fi
[[ -n "$output" ]] && echo "$output"
if grep -q ": error:" <<<"$output"; then
  fail "desktop-file-validate reports errors in $desktop"
fi

metainfo="/usr/share/metainfo/$app_id.metainfo.xml"
installed_file "$metainfo"
step "appstreamcli validate --no-net $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

for size in 48 64 128 256; do
  installed_file "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
installed_file "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
for page in velmora velmora-chart; do
  installed_file "/usr/share/man/man1/$page.1.gz"
done
installed_file /usr/share/velmora/HelpVelmora.htm

step "velmora-chart --tonic 1 --mode 1 --type 1"
installed_file /usr/bin/velmora-chart
chart="$(/usr/bin/velmora-chart --tonic 1 --mode 1 --type 1)" || fail "velmora-chart failed"
echo "$chart"
expected="C  — До Ми Соль"
[[ "$(head -n 1 <<<"$chart")" == "$expected" ]] ||
  fail "velmora-chart's first line is not '$expected'"

if ! dpkg -L velmora | grep -qx /usr/bin/velmora; then
  step "velmora not built yet: the package has no /usr/bin/velmora, so it is not started"
else
  step "starting /usr/bin/velmora on the offscreen platform"
  # A home of its own, so that the settings it writes on closing are not the user's.
  mkdir -p "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  log="$scratch/velmora.log"
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=offscreen /usr/bin/velmora >"$log" 2>&1 &
  pid=$!
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    cat "$log"
    fail "velmora ended by itself within 2 s (exit status $status)"
  fi
  kill -TERM "$pid"
  status=0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" || true
    cat "$log"
    fail "velmora did not end within 5 s of SIGTERM"
  fi
  wait "$pid" || status=$?
  [[ -s "$log" ]] && { echo "--- velmora's output:"; cat "$log"; echo "---"; }
  # 143 = ended by SIGTERM's default action; 0 = it closed itself on the signal.
  [[ $status -eq 0 || $status -eq 143 ]] ||
    fail "velmora ended with status $status after SIGTERM"
  step "velmora started, ran for 2 s and ended on SIGTERM (status $status)"
fi

step "all checks passed"
