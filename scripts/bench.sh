#!/usr/bin/env bash
# Builds a Release tree (build-bench), runs the benchmarks and prints every
# goal beside its baseline measured in the same run; exits 0 when every goal
# holds, 1 when any is missed (the missed rows named at the end), 2 when a
# run itself could not be made.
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
cmake --build "$build" -j 6 --target topicraft_bench topicraft_openpeak topicraft_rtf_bench \
    topicraft_build_bench topicraft_bulk_bench topicraft_hc_bench

# The command-line program is measured too when it builds; it is not needed.
cli_args=()
if cmake --build "$build" -j 6 --target topicraft-cli >/dev/null 2>&1; then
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

# Each program prints its goal table and exits 1 when a goal is missed (2
# when it could not run); the missed rows are named again at the end.
status=0
log="$data/bench.log"
: >"$log"
run() {
    local s
    set +e
    "$@" 2>&1 | tee -a "$log"
    s=${PIPESTATUS[0]}
    set -e
    if [ "$s" -ne 0 ]; then
        [ "$status" -ge "$s" ] || status=$s
        [ "$s" -eq 1 ] || echo "bench: $(basename "$1") could not run (status $s)" >>"$log.failed"
    fi
}
: >"$log.failed"
run "$build/bench/topicraft_bench" --workdir="$data" "${cli_args[@]}" "$@"
# The help RTF writer against pandoc and the byte sink (bench/README.md, "Help RTF").
run "$build/bench/topicraft_rtf_bench" --workdir="$data"
# Full help build against smart build (bench/README.md, "Smart build").
run "$build/bench/topicraft_build_bench" --workdir="$data" "${cli_args[@]}"
# A million small topics imported and built (bench/README.md, "Bulk").
run "$build/bench/topicraft_bulk_bench" --workdir="$data" "${cli_args[@]}"
# The help compiler against halibut (bench/README.md, "Help compiler").
run "$build/bench/topicraft_hc_bench" --workdir="$data"
# HTML publishing beside the help RTF writer and pandoc (bench/README.md, "Publishing").
if cmake --build "$build" -j 6 --target topicraft_publish_bench >/dev/null 2>&1; then
    run "$build/bench/topicraft_publish_bench" --workdir="$data"
fi
# Cancel of the desktop program's help build (bench/README.md, "Cancel of a help build"):
# measured where the desktop program builds.
if cmake --build "$build" -j 6 --target topicraft_helpgen_bench >/dev/null 2>&1; then
    run env QT_QPA_PLATFORM=offscreen "$build/bench/topicraft_helpgen_bench" --workdir="$data"
fi

echo
if [ "$status" -eq 0 ]; then
    echo "bench: every goal holds"
else
    echo "bench: goals missed or not measured:"
    grep -h "MISSED" "$log" | grep -v "goal(s) MISSED" | sed "s/^/  /" || true
    sed 's/^/  /' "$log.failed"
fi
exit $status
