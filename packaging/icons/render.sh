#!/usr/bin/env bash
# Renders veltrim.svg to the PNG sizes of the hicolor icon theme, beside it.
# Run after changing the drawing; needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" veltrim.svg --output "veltrim-$size.png"
done
