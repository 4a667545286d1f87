#!/usr/bin/env bash
# Installs what is missing, builds Veltrim, and starts the window program on
# this display.  Without a display it says so and points to veltrim-cli.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build/release --target veltrim veltrim-cli -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so the window cannot open; use the command line instead: build/release/cli/veltrim-cli --help"
  exit 1
fi
exec build/release/ui/veltrim
