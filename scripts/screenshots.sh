#!/usr/bin/env bash
# Builds the desktop program and pictures its frame (with the tool bar), the
# tool bar's images, the option dialogs and the other dialogs into
# docs/screenshots/, on the offscreen platform (no display needed). Settings
# go to a throw-away configuration directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOPICRAFT_BUILD_APP=ON >/dev/null
cmake --build "$build" --target topicraft_screenshots
home=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$home" "$runtime"' EXIT
printf '[INIT]\r\nVersionName=TOPICRAFT PRO 3.0\r\n' >"$home/TOPICRFT.INI"
QT_QPA_PLATFORM=offscreen TOPICRAFT_HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    "$build/tests/app/topicraft_screenshots" "$root/docs/screenshots"
