#!/usr/bin/env bash
# Publishes the sample folder and photographs the site in headless Chromium:
# the contents tree, a popup opened, the index and a search result, into
# docs/site/. Usage: scripts/site-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TOPICRAFT_HOME=$work/config XDG_CACHE_HOME=$work/cache
cli=$build/src/cli/topicraft-cli
"$cli" --yes import "$work/SAMPLHLP.QXN" "$root/samples/SAMPLHLP.TXT" --delimiter '#!TOPIC' >/dev/null
"$cli" publish "$work/SAMPLHLP.QXN" >/dev/null 2>&1
site=file://$work/SAMPLHLP.html
shoot() { # NAME URL
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
        --window-size=900,640 --screenshot="$root/docs/site/$1.png" "$2" >/dev/null 2>&1
}
shoot contents "$site/index.html"
shoot popup "$site/IDH_JUMPS_AND_POPUPS.html#popup-IDH_GLOSSARY__BROWSE_SEQUENCE"
shoot index "$site/keyword-index.html"
shoot search "$site/search-topics.html?q=browse"
echo "docs/site: contents.png popup.png index.png search.png"
