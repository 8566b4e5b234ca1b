#!/usr/bin/env bash
# Renders the icon's PNG sizes from packaging/icons/dalcor.svg with rsvg-convert (librsvg2-bin);
# run after changing the SVG and commit the PNGs, so that the build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert --width "$size" --height "$size" --output "$size/dalcor.png" dalcor.svg
done
