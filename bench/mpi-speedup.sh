#!/usr/bin/env bash
# The sieve spread over MPI processes on this one machine: the whole
# `veltrim-mpi-factor --threads 1 N` under `mpirun -np 1` and under
# `mpirun -np K` (K = 2 unless given), taken in turn for a few rounds so
# that other load falls on both alike, and the speed-up of the medians.
# Every answer is checked against the primes N was made from.
#
#   bench/mpi-speedup.sh [K [ROUNDS]]   an 80-digit semiprime, 3 rounds
#                                       (about 5 minutes with K = 2)
set -euo pipefail
cd "$(dirname "$0")/.."

processes=${1:-2}
rounds=${2:-3}
# The first 80-digit semiprime of bench/factor-compare.sh --big.
p=1626433942085513325219165477129962978173
q=8768718438612646769442570075459866178791
n=14261741297150694367874420563163814886161584932318374153599910349438715648528843

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target veltrim-mpi-factor >/dev/null
program=$PWD/$build/mpi/veltrim-mpi-factor
[[ -x $program ]] || { echo "veltrim-mpi-factor was not built: is Open MPI installed?" >&2; exit 1; }
mpi=(mpirun --oversubscribe)
[[ $(id -u) -eq 0 ]] && mpi+=(--allow-run-as-root)

# Seconds of one run with K processes; its answer must hold both primes.
run() {
  local t0 t1 out
  t0=${EPOCHREALTIME//[!0-9]/}
  out=$("${mpi[@]}" -np "$1" "$program" --threads 1 "$n" 2>/dev/null)
  t1=${EPOCHREALTIME//[!0-9]/}
  [[ $out == *"$p"* && $out == *"$q"* ]] || { echo "wrong answer with $1 processes: $out" >&2; exit 1; }
  awk -v u=$((t1 - t0)) 'BEGIN {printf "%.1f", u / 1e6}'
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

one=() many=()
printf '%-6s %12s %12s\n' round "1 process" "$processes processes"
for ((r = 1; r <= rounds; r++)); do
  a=$(run 1); b=$(run "$processes")
  one+=("$a"); many+=("$b")
  printf '%-6s %11ss %11ss\n' "$r" "$a" "$b"
done
m1=$(printf '%s\n' "${one[@]}" | median)
mk=$(printf '%s\n' "${many[@]}" | median)
awk -v a="$m1" -v b="$mk" -v k="$processes" \
  'BEGIN {printf "medians: %.1f s and %.1f s, a speed-up of %.2f with %d processes\n", a, b, a / b, k}'
