#!/usr/bin/env bash
# Builds the Debian package build/package/veltrim_<version>_amd64.deb: installs
# what is missing, builds the two programs in the release build (reusing what
# is built there) and has CPack install them with their menu entry, icon,
# metainfo, manual pages and completion into the package.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh package

cmake --preset release >/dev/null
cmake --build --preset release --target veltrim veltrim-cli veltrim_packaging_files -j "$(nproc)"
rm -f build/package/veltrim_*.deb
cpack --config build/release/CPackConfig.cmake -B build/package
ls -1 build/package/veltrim_*.deb
