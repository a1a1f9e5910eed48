#!/usr/bin/env bash
# Builds a Release tree (build-bench), runs the folder store benchmarks and
# prints every goal beside its baseline measured in the same run; exits 1 when
# any goal is missed (2 when the run itself could not be made).
#
#   scripts/bench.sh                      the full run (about two minutes)
#   scripts/bench.sh --repetitions=15     more repetitions per benchmark (default 9)
#   scripts/bench.sh --min-time=1         seconds of measured time per repetition (default 0.5)
#   scripts/bench.sh --memory-runs=5      fresh processes for the peak memory (default 3)
#
# Further arguments go to the benchmark program (Google Benchmark's own
# --benchmark_* flags among them); bench/README.md says what each figure means.
# BENCH_BUILD_DIR overrides the build tree. The generated folders (about 1 GB)
# go into a directory inside the build tree and are deleted at the end, also
# when the run is interrupted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="${BENCH_BUILD_DIR:-$root/build-bench}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTOPICRAFT_BENCH=ON -DTOPICRAFT_TESTS=OFF -DTOPICRAFT_SANITIZE=OFF -DTOPICRAFT_FUZZ=OFF >/dev/null
cmake --build "$build" --target topicraft_bench topicraft_openpeak topicraft_rtf_bench topicraft_build_bench \
    topicraft_hc_bench

# The command-line program is measured too when it builds; it is not needed.
cli_args=()
if cmake --build "$build" --target topicraft-cli >/dev/null 2>&1; then
    cli=$(find "$build/src/cli" -maxdepth 1 -type f -name topicraft-cli -perm -u+x 2>/dev/null | head -n 1)
    [ -n "$cli" ] && cli_args=("--cli=$cli")
fi

data="$build/bench-data"
mkdir -p "$data"
trap 'rm -rf "$data"' EXIT
free_kb=$(df -Pk "$data" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt $((2 * 1024 * 1024)) ]; then
    echo "bench: less than 2 GB free in $data; the generated folders need about 1 GB" >&2
    exit 2
fi

status=0
"$build/bench/topicraft_bench" --workdir="$data" "${cli_args[@]}" "$@" || status=$?
# The help RTF writer against pandoc (bench/README.md, "Help RTF").
"$build/bench/topicraft_rtf_bench" --workdir="$data" || { s=$?; [ "$status" -ge "$s" ] || status=$s; }
# Full help build against smart build (bench/README.md, "Smart build").
"$build/bench/topicraft_build_bench" --workdir="$data" "${cli_args[@]}" || { s=$?; [ "$status" -ge "$s" ] || status=$s; }
# The help compiler against halibut (bench/README.md, "Help compiler").
"$build/bench/topicraft_hc_bench" --workdir="$data" || { s=$?; [ "$status" -ge "$s" ] || status=$s; }
# Cancel of the desktop program's help build (bench/README.md, "Cancel of a help build").
if cmake --build "$build" --target topicraft_helpgen_bench >/dev/null 2>&1; then
    QT_QPA_PLATFORM=offscreen "$build/bench/topicraft_helpgen_bench" --workdir="$data" ||
        { s=$?; [ "$status" -ge "$s" ] || status=$s; }
fi
exit $status
