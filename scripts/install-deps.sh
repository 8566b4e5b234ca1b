#!/usr/bin/env bash
# Installs the Debian packages dalcor needs to build, test and run; does nothing when all are present.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-liberation poppler-utils ghostscript
    clang libclang-rt-14-dev
    libboost-math-dev libcsv-dev nlohmann-json3-dev libcli11-dev qt6-svg-dev libmd-dev libcups2-dev
    xvfb openbox xdotool imagemagick fonts-dejavu-core desktop-file-utils shared-mime-info xdg-utils
    dpkg-dev fakeroot file hyperfine librsvg2-bin libxml2-utils libfile-mimeinfo-perl
)

# Programs the test suite runs; each must be on the PATH once the packages are in.
tools=(pdftotext pdfinfo)

check_tools() {
    local absent=()
    for t in "${tools[@]}"; do
        command -v "$t" >/dev/null 2>&1 || absent+=("$t")
    done
    if [ ${#absent[@]} -ne 0 ]; then
        echo "Missing after installation: ${absent[*]} (package poppler-utils); the print tests need them." >&2
        exit 1
    fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
check_tools
