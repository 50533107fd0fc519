#!/usr/bin/env bash
# Checks the formatting (.clang-format) and runs clang-tidy's bugprone and
# modernize checks (.clang-tidy) over the project's own sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$root/build-test}"
cd "$root"
sources=$(git ls-files 'core/*.cpp' 'core/*.h' 'sound/*.cpp' 'sound/*.h' 'forms/*.cpp' 'forms/*.h' \
  'settings/*.cpp' 'settings/*.h' 'controls/*.cpp' 'controls/*.h' 'chart/*.cpp' 'chart/*.h' 'resources/*.cpp' 'resources/*.h' 'diagram/*.cpp' 'diagram/*.h' 'tests/*.cpp' 'tests/*.h')
clang-format --dry-run --Werror $sources
[[ -f "$build/compile_commands.json" ]] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
run-clang-tidy -p "$build" -quiet -j "$(nproc)" \
  "^$root/(core|sound|settings|forms|controls|chart|resources|diagram|tests)/.*\.cpp$" 2>&1 | tee "$build/clang-tidy.log" | grep -E 'warning:|error:' && exit 1
echo "lint: formatting and clang-tidy clean"
