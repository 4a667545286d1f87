#!/usr/bin/env bash
# Renders the window's pages, the how-to window, a message box and the About
# box to PNG files in docs/, and the same in English in docs/en/, on a virtual X display (Xvfb), as a person's
# screen shows them.  Builds what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh screenshots

cmake --preset release >/dev/null
cmake --build --preset release --target veltrim-screenshots -j "$(nproc)"

xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/release/tools/veltrim-screenshots docs
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/release/tools/veltrim-screenshots --lang en docs/en
ls -1 docs/*.png docs/en/*.png
