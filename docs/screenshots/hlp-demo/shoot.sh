#!/bin/sh
# Screenshots of Wine's help viewer on a compiled file, for checking by eye:
#   shoot.sh FILE.HLP OUTPREFIX [ "x y" | key:NAME ] ...
# takes OUTPREFIX0.png after start and one more after each click or key.
# The docs/screenshots/hlp-*.png pictures came from
#   topicraft-hc DEMO.HPJ && shoot.sh DEMO.HLP s "105 139" "400 400" "88 121" "147 52" "154 157" "89 52"
# WINHLP_ARGS goes before the file on the viewer's command line, for example
#   WINHLP_ARGS="-i ANCHOR" shoot.sh RECORDS.HLP a
# opens the topic at that context string.
# Needs Xvfb, wine, xdotool, xwd and ImageMagick's convert.
# The pictures kept are cropped to the windows (convert -crop WxH+0+0).
f="$1"; out="$2"; shift 2
disp=:61
prefix="${WINEPREFIX:-/tmp/topicraft-hc-wine-$(id -u)}"
Xvfb $disp -screen 0 1024x768x24 >/dev/null 2>&1 &
xpid=$!
sleep 1
DISPLAY=$disp WINEPREFIX="$prefix" WINEDEBUG=+winhelp timeout 60 wine winhlp32 ${WINHLP_ARGS} "$f" 2> "${out}.trace" &
wpid=$!
sleep 8
DISPLAY=$disp xwd -root -silent | convert xwd:- "${out}0.png"
n=1
for xy in "$@"; do
    case "$xy" in
    key:*) DISPLAY=$disp xdotool key "${xy#key:}" ;;
    *) DISPLAY=$disp xdotool mousemove $xy click 1 ;;
    esac
    sleep 3
    DISPLAY=$disp xwd -root -silent | convert xwd:- "${out}${n}.png"
    n=$((n + 1))
done
kill $wpid 2>/dev/null
wait $wpid 2>/dev/null
kill $xpid
