#!/usr/bin/env bash
# Installs dependencies, builds the program and starts it on the sample
# folder SAMPLHLP.QXN that the build makes from samples/SAMPLHLP.TXT: the
# desktop program topicraft when there is a display (or QT_QPA_PLATFORM
# names a platform), otherwise topicraft-cli, which builds the sample's help
# file and says where it is. Arguments go to topicraft in place of the
# sample folder. RUN_JOBS limits the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="${RUN_BUILD_DIR:-$root/build-release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOPICRAFT_BUILD_APP=ON >/dev/null
cmake --build "$build" ${RUN_JOBS:+-j "$RUN_JOBS"}
sample="$build/samples/SAMPLHLP.QXN"
if [ -x "$build/src/app/topicraft" ] &&
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    if [ $# -eq 0 ]; then
        set -- "$sample"
    fi
    exec "$build/src/app/topicraft" "$@"
fi
# No display: the sample's help sources and help file, beside the folder.
# With no compiler configured the build takes topicraft-hc (see README).
echo "No display: building the help file of $sample"
"$build/src/cli/topicraft-cli" --no build "$sample"
help="${sample%.QXN}.HLP"
if [ ! -s "$help" ]; then
    echo "run.sh: the help build made no $help" >&2
    exit 1
fi
echo "Help file: $help"
