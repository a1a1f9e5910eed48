#!/usr/bin/env bash
# Installs dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then gives each fuzz target a
# short run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOPICRAFT_SANITIZE=ON -DTOPICRAFT_BUILD_APP=ON >/dev/null
cmake --build "$build"
# A test that waits for a window that never comes must fail, not stall the run.
# The kill test of large builds runs in the plain build below: under the
# sanitizers each of its hundred builds takes four times as long.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" \
    -E 'CrashConsistency.AKilledBuild'
# Limits on the address space cannot work under AddressSanitizer, which
# reserves terabytes at start: the out-of-memory tests run in a plain build.
plain="$root/build-plain"
cmake -S "$root" -B "$plain" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOPICRAFT_BUILD_APP=OFF >/dev/null
cmake --build "$plain" --target topicraft-cli test_cli
ctest --test-dir "$plain" --output-on-failure --timeout 300 -R 'RunningOutOfMemory|CrashConsistency.AKilledBuild'
# The help build converts topics on helper threads: the tests that drive
# them (the RTF writer and the build driver) run under ThreadSanitizer too.
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOPICRAFT_TSAN=ON \
    -DTOPICRAFT_BUILD_APP=OFF -DTOPICRAFT_BENCH=OFF >/dev/null
cmake --build "$tsan" --target test_helprtf test_helpbuild
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir "$tsan" --output-on-failure --timeout 300 \
    -j "$(nproc)" -E '_NOT_BUILT$'
FUZZ_SECONDS="${FUZZ_SECONDS:-20}" "$root/scripts/fuzz.sh"
