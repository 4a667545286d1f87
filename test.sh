#!/usr/bin/env bash
# Builds Veltrim and runs every test: the release build (window, command line
# and cores) and the Debian package made from it, then the cores and the
# command line again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the tests of every thread under ThreadSanitizer.  The sanitizer builds
# keep the asserts on.  The three builds are the presets of CMakePresets.json.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake --preset release -DVELTRIM_WERROR=ON
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
tests/package/check-package.sh build/release

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# ThreadSanitizer: the tests labelled `threads`, those of the arithmetic's
# thread set, the sieve's and the elliptic curves' threads, the write-behind
# thread and the window's long work; the preset builds only their programs.
# Qt is not built with ThreadSanitizer: reports from inside its libraries are
# suppressed (scripts/tsan-qt.supp), and nothing else is.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
