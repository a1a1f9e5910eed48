#!/usr/bin/env bash
# Installs dependencies, builds the program and runs its main job: for now the
# headless front end on a small folder built from tests/fixtures/sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
sample="$build/SAMPLE.QXN"
"$build/tests/mkfolder" "$root/tests/fixtures/sample" "$sample"
"$build/src/cli/topicraft-cli" info "$sample"
echo "--- topics"
"$build/src/cli/topicraft-cli" list "$sample"
