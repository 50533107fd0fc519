#!/usr/bin/env bash
# Fuzzes the settings file reader with libFuzzer for a bounded time, starting
# from the corpus kept in the repository, and fails on any crash, sanitizer
# report, timeout or broken property. The corpus is only read; new inputs that
# add coverage are merged into a scratch folder, to be looked at and copied
# into the repository by hand.
#
#   scripts/fuzz.sh [SECONDS]          default 60
#
# Builds with Clang in build-fuzz (VELMORA_FUZZ_BUILD_DIR to change it), with
# AddressSanitizer and UndefinedBehaviorSanitizer, and every library the reader
# uses instrumented for coverage.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
if [[ ! "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "usage: $0 [SECONDS]   (a whole number of seconds above 0)" >&2
  exit 2
fi

"$root/scripts/install-deps.sh" --test
build="${VELMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
corpus="$root/tests/settings/fuzz-corpus"
# Must match the limit FuzzCorpusTest.cpp holds every corpus file to.
max_len=8000

if [[ -f "$build/CMakeCache.txt" ]] &&
  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  echo "fuzz: $build was configured with another compiler; remove it first" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_WERROR=ON -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_BUILD_FUZZERS=ON \
  -DVELMORA_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target keyfile_fuzz
fuzzer="$build/tests/settings/keyfile_fuzz"

scratch="$build/fuzz-run"
rm -rf "$scratch"
mkdir -p "$scratch/found" "$scratch/artifacts" "$scratch/tmp" "$scratch/merged"
# The fuzzer's own scratch settings folder goes here, not into /tmp.
export TMPDIR="$scratch/tmp"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

report_crash() {
  echo "fuzz: FAILED. What broke it is kept in $scratch/artifacts:" >&2
  ls -l "$scratch/artifacts" >&2 || true
  echo "fuzz: replay one with: $fuzzer <file>; once mended, add it to $corpus" >&2
  exit 1
}

# New inputs go to the first folder; the kept corpus is read, never written.
echo "fuzz: $seconds s on $(find "$corpus" -type f | wc -l) corpus files"
"$fuzzer" -max_len="$max_len" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$scratch/artifacts/" -print_final_stats=1 \
  "$scratch/found" "$corpus" || report_crash

# Keep, of what was found, only the inputs that reach code the corpus does not;
# without -use_counters=0 every new hit count would count, and the kept corpus
# would grow by hundreds of near copies each run.
cp "$corpus"/* "$scratch/merged/"
"$fuzzer" -merge=1 -use_counters=0 -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$scratch/artifacts/" "$scratch/merged" "$scratch/found" 2>"$scratch/merge.log" ||
  { cat "$scratch/merge.log" >&2; report_crash; }
mkdir -p "$scratch/new"
new=0
for file in "$scratch/merged"/*; do
  if [[ ! -e "$corpus/$(basename "$file")" ]]; then
    mv "$file" "$scratch/new/"
    new=$((new + 1))
  fi
done
if ((new > 0)); then
  echo "fuzz: passed; $new new inputs reach code the corpus does not, in $scratch/new"
  echo "fuzz: to keep them as regression cases: cp $scratch/new/* $corpus/"
else
  echo "fuzz: passed; nothing found that reaches code the corpus does not"
fi
