#!/usr/bin/env bash
# Installs the Debian packages the build, tests, fuzzers and benchmarks need.
# Quiet and quick when everything is already there.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    time
    libcli11-dev
    pandoc
    # pdftotext and pdftoppm read back what topicraft-cli print writes
    poppler-utils
    halibut
    libmspack-dev
    libxxhash-dev
    qt6-base-dev qt6-svg-dev
    # Wine's help viewer on a virtual display reads what topicraft-hc writes
    wine xvfb xauth
    # DEMOLIB.DLL, the sample help-macro library, and the program that loads it under Wine
    gcc-mingw-w64-x86-64
    # the published HTML site: tidy checks its pages, headless Chromium runs its search
    tidy chromium
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "deps: installing ${missing[*]}" >&2
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
