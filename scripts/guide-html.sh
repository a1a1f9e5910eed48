#!/bin/sh
# Writes the author's guide (docs/guide/*.md) as pages of the program's own
# help, resources/help/guide-*.htm (or TOPICRAFT_HELP_OUT), with the pictures
# they show beside them.
# Run it after changing the guide; ctest -R GuideExamples checks that the
# pages are up to date.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
guide="$root/docs/guide"
help="${TOPICRAFT_HELP_OUT:-$root/resources/help}"
for page in tutorial reference demolib; do
    pandoc --from=gfm --to=html4 --template="$guide/helppage.html" \
        --lua-filter="$guide/helplinks.lua" \
        --metadata title="$(sed -n '1s/^# //p' "$guide/$page.md")" \
        "$guide/$page.md" -o "$help/guide-$page.htm"
    for picture in $(sed -n 's/.*](\.\.\/screenshots\/\([^)]*\.png\)).*/\1/p' "$guide/$page.md"); do
        cp "$root/docs/screenshots/$picture" "$help/$picture"
    done
done
