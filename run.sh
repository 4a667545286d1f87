#!/usr/bin/env bash
# Installs what is missing, builds Veltrim, and starts the window program on
# this display.  Without a display it says so and points to veltrim-cli.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run

cmake --preset release >/dev/null
cmake --build --preset release --target veltrim veltrim-cli -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so the window cannot open; use the command line instead: build/release/cli/veltrim-cli --help"
  exit 1
fi
exec build/release/ui/veltrim
