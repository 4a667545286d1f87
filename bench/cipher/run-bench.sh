#!/usr/bin/env bash
# Runs the cipher benchmark and, in the same run, the Python pow() baseline;
# then disk-speed.sh: encrypt and decrypt with -o beside dd, and on pipes.
# Usage: bench/cipher/run-bench.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh bench
build=${1:-build/release}
cmake --build "$build" --target cipher_bench
bench=$(find "$build" -name cipher_bench -type f -perm -u+x | head -n 1)
"$bench" --benchmark_min_time=2
python3 bench/cipher/pow_baseline.py
bench/cipher/disk-speed.sh "$build"
