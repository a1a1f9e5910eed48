#!/bin/sh
# Pictures the desktop program's Test Help: the sample folder is imported
# and built with topicraft-cli, topicraft opens it on a virtual display,
# Shift+F9 goes to its folder window, and the viewer WIN.INI associates with
# help files (Wine's winhlp32, which the program sets up where Wine is
# installed) opens the help file beside it:
#   docs/screenshots/testhelp.sh [BUILD_DIR]     (default build-release)
# Needs Xvfb, wine, xdotool, xwd and ImageMagick's convert. Look at the
# picture before you commit it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
cmake --build "$build" --target topicraft topicraft-cli topicraft-hc >/dev/null
work=$(mktemp -d)
disp=:63
export TOPICRAFT_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
export WINEPREFIX="${WINEPREFIX:-/tmp/topicraft-hc-wine-$(id -u)}"
export WINEDEBUG=-all
mkdir -p "$TOPICRAFT_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No first-start notice: this version has started here before.
printf '[INIT]\r\nVersionName=TOPICRAFT PRO 3.0\r\n' >"$TOPICRAFT_HOME/TOPICRFT.INI"
"$build/src/cli/topicraft-cli" import "$work/SAMPLHLP.QXN" "$root/samples/SAMPLHLP.TXT" \
    --delimiter "#!TOPIC" >/dev/null
PATH="$build/src/tools/hc:$PATH" "$build/src/cli/topicraft-cli" --no build "$work/SAMPLHLP.QXN" \
    >/dev/null 2>&1

Xvfb $disp -screen 0 1280x800x24 >/dev/null 2>&1 &
xpid=$!
cleanup() {
    [ -n "${ppid:-}" ] && kill "$ppid" 2>/dev/null
    DISPLAY=$disp WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
    kill $xpid 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
sleep 1
DISPLAY=$disp "$build/src/app/topicraft" "$work/SAMPLHLP.QXN" >/dev/null 2>&1 &
ppid=$!
sleep 6
window=$(DISPLAY=$disp xdotool search --pid $ppid --onlyvisible --name "Topicraft" | head -n 1)
DISPLAY=$disp xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800 windowfocus --sync "$window"
sleep 1
DISPLAY=$disp xdotool key --window "$window" shift+F9
sleep 10
# The viewer beside the program's folder window rather than over it.
viewer=$(DISPLAY=$disp xdotool search --classname "winhlp32" | tail -n 1)
if [ -n "$viewer" ]; then
    DISPLAY=$disp xdotool windowmove "$viewer" 470 190 windowsize "$viewer" 800 600
    sleep 2
fi
DISPLAY=$disp xwd -root -silent | convert xwd:- "$here/testhelp-wine.png"
echo "wrote $here/testhelp-wine.png"
