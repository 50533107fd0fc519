#!/usr/bin/env bash
# Builds the tree with sanitizers and runs tests under them.
#   scripts/sanitize.sh address       AddressSanitizer + UndefinedBehaviorSanitizer, every test
#   scripts/sanitize.sh thread        ThreadSanitizer, the sound and window tests
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:?address or thread}"
"$root/scripts/install-deps.sh" --test
case "$kind" in
  address)
    sanitizers="address,undefined"
    labels=()
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
    ;;
  thread)
    sanitizers="thread"
    labels=(-L "sound|settings|forms")
    # Qt and the sound libraries are not built with ThreadSanitizer: what they allocate and free
    # among their own threads (Qt's D-Bus thread, its posted events) is theirs to order.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$root/scripts/tsan.supp"
    ;;
  *) echo "unknown sanitizer kind: $kind" >&2; exit 2 ;;
esac
build="${VELMORA_BUILD_DIR:-$root/build-$kind}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
  -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_SANITIZE="$sanitizers"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" "${labels[@]}"
