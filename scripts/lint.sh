#!/usr/bin/env bash
# Checks the formatting (.clang-format) and runs clang-tidy's bugprone and
# modernize checks (.clang-tidy) over the project's own sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$root/build-test}"
cd "$root"
# Every C++ file git tracks, so that a new folder is checked without being named here.
sources=$(git ls-files '*.cpp' '*.h')
folders=$(printf '%s\n' $sources | cut -d/ -f1 | sort -u | paste -sd'|')
clang-format --dry-run --Werror $sources
[[ -f "$build/compile_commands.json" ]] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
run-clang-tidy -p "$build" -quiet -j "$(nproc)" \
  "^$root/($folders)/.*\.cpp$" 2>&1 | tee "$build/clang-tidy.log" | grep -E 'warning:|error:' && exit 1
echo "lint: formatting and clang-tidy clean"
