#!/usr/bin/env bash
# Builds Veltrim and runs every test: the release build (window, command line
# and cores) and the Debian package made from it, then the cores and the
# command line again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the window's long work (its only threads) under ThreadSanitizer.  The
# sanitizer builds keep the asserts on.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
tests/package/check-package.sh build/release

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIM_SANITIZE=ON \
  -DVELTRIM_BUILD_UI=OFF -DVELTRIM_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# ThreadSanitizer: only the window's tests are built, and only the tests of
# its long work (the work's thread, its progress and its cancelling) run.
# Qt is not built with ThreadSanitizer: reports from inside its libraries are
# suppressed (scripts/tsan-qt.supp).
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIM_TSAN=ON \
  -DVELTRIM_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/tsan -j "$jobs" --target ui_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan-qt.supp" \
  build/tsan/tests/ui/ui_tests --gtest_filter='LongWork*:ProgressDialog*:ProgressText*'
