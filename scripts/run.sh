#!/usr/bin/env bash
# Installs dependencies, builds the program and starts it: the desktop program
# topicraft on an empty frame when there is a display (or QT_QPA_PLATFORM
# names a platform), otherwise the headless front end on a small folder built
# from tests/fixtures/sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOPICRAFT_BUILD_APP=ON >/dev/null
cmake --build "$build"
if [ -x "$build/src/app/topicraft" ] &&
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    exec "$build/src/app/topicraft" "$@"
fi
sample="$build/SAMPLE.QXN"
"$build/tests/mkfolder" "$root/tests/fixtures/sample" "$sample"
"$build/src/cli/topicraft-cli" info "$sample"
echo "--- topics"
"$build/src/cli/topicraft-cli" list "$sample"
