#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 60) on its seed corpus. Any crash or sanitizer report
# fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOPICRAFT_FUZZ=ON -DTOPICRAFT_TESTS=OFF -DTOPICRAFT_BENCH=OFF >/dev/null
cmake --build "$build"
status=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$root/fuzz/seeds/${name#fuzz_}"
    dirs=("$corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    echo "fuzz: $name for ${seconds}s" >&2
    if ! (cd "$build" && "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=0 "${dirs[@]}" >"$build/$name.log" 2>&1); then
        echo "fuzz: $name FAILED, see $build/$name.log" >&2
        tail -n 40 "$build/$name.log" >&2
        status=1
    fi
done
exit $status
