#!/bin/sh
# Retakes every picture of Wine's help viewer that the README and the
# author's guide show, in one go:
#   docs/screenshots/retake.sh [BUILD_DIR]     (default build-release)
# The sample folder and the guide's tutorial are imported from their text,
# built with topicraft-cli and compiled by topicraft-hc; the demo project is
# compiled as it stands. Needs Xvfb, wine, xdotool, xwd and ImageMagick's
# convert (see hlp-demo/shoot.sh). Look at every picture before you commit it:
# a click that missed shows the wrong page.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-release}
cmake --build "$build" --target topicraft-cli topicraft-hc >/dev/null
cli="$build/src/cli/topicraft-cli"
hc="$build/src/tools/hc/topicraft-hc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TOPICRAFT_HOME="$work/config"

# Folder NAME from the text file TEXT, built into NAME.HLP.
build_folder() {
    "$cli" import "$work/$1.QXN" "$2" --delimiter "#!TOPIC" >/dev/null
    "$cli" --no build "$work/$1.QXN" >/dev/null
}

# Pictures OUTPREFIX0.png, 1, ... as shoot.sh takes them; then
# keep N NAME WxH copies picture N, cropped from the top left, to NAME.png.
shoot() {
    "$here/hlp-demo/shoot.sh" "$@" >/dev/null 2>&1 || true
}
keep() {
    convert "$work/shot$1.png" -crop "$3+0+0" +repage "$here/$2.png"
}

# The sample: its contents page, then the Keys button's secondary window.
build_folder SAMPLHLP "$root/samples/SAMPLHLP.TXT"
shoot "$work/SAMPLHLP.HLP" "$work/shot" "321 52"
keep 0 hlp-sample-contents 980x590
keep 1 hlp-sample-secondary 1024x768

# The demo project: a popup, a jump, the secondary window, the index. On
# some displays Wine leaves the index dialog unpainted (a black square): then
# keep the picture from before (git checkout docs/screenshots/hlp-index.png).
cp "$here/hlp-demo/DEMO.HPJ" "$here/hlp-demo/DEMO.RTF" "$here/hlp-demo/logo.bmp" "$work/"
(cd "$work" && "$hc" DEMO.HPJ >/dev/null)
shoot "$work/DEMO.HLP" "$work/shot" "105 139" "400 400" "88 121" "147 52" "154 157" "89 52"
keep 0 hlp-contents 980x590
keep 1 hlp-popup 780x590
keep 3 hlp-jump 980x590
keep 5 hlp-secondary-window 980x590
keep 6 hlp-index 980x580

# The guide's tutorial, its last step: every block of the example in turn,
# a topic of a name met before taking that topic's place.
awk '
    /^```topics tutorial/ { inblock = 1; next }
    inblock && /^```/ { inblock = 0; next }
    !inblock { next }
    $0 == "#!TOPIC" { getline name; key = tolower(name)
                      if (!(key in text)) order[++n] = key
                      title[key] = name; text[key] = ""; cur = key; next }
    cur != "" { text[cur] = text[cur] $0 "\n" }
    END { for (i = 1; i <= n; i++) printf "#!TOPIC\n%s\n%s", title[order[i]], text[order[i]] }
' "$root/docs/guide/tutorial.md" >"$work/MYHELP.TXT"
build_folder MYHELP "$work/MYHELP.TXT"
shoot "$work/MYHELP.HLP" "$work/shot" "58 165" "60 120" "400 400" "321 52"
keep 0 guide-contents 980x590
keep 2 guide-popup 980x590
keep 4 guide-secondary 970x612


# The records demo: a table, then the jump below it to an anchor inside a
# long topic, which the viewer scrolls to.
cp "$here/hlp-demo/RECORDS.HPJ" "$here/hlp-demo/RECORDS.RTF" "$work/"
(cd "$work" && "$hc" RECORDS.HPJ >/dev/null)
shoot "$work/RECORDS.HLP" "$work/shot" "215 190"
keep 0 hlp-table 640x260
keep 1 hlp-anchor 780x600
