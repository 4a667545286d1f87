#!/usr/bin/env bash
# Times Veltrim's digit-string arithmetic against GMP, bc and Python on the
# same random operands, each from decimal text to decimal text, and prints
# the medians and each tool's time divided by Veltrim's.  Every tool's
# result is compared with Veltrim's ("ok" or "DIFFERENT").
#
#   bench/compare.sh          products and divisions of N = 10^3 .. 10^7 digits,
#                             sums and differences of 10^6 and 10^7 digits;
#                             bc and Python where they take seconds, not
#                             minutes (about 5 minutes here)
#   bench/compare.sh --big    also bc and Python on the rest: products and
#                             divisions of 10^6 digits, bc's division of 10^5,
#                             sums and differences of 10^7 (each run stopped
#                             after 120 s); and products and divisions of 10^8
#                             digits in the scaling table (about 7 minutes more)
#   bench/compare.sh --huge   as --big, and a product of two 10^9-digit numbers
#                             (Veltrim alone: about 6 GB of text, minutes)
#   --no-tools                leaves out the table beside GMP, bc and Python
#
# Then three tables of Veltrim alone:
# - start-up: whole-process times of `veltrim-cli calc` beside the GMP tool
#   on the same operands (1 + 1, products of 1,000 and 10,000 digits);
# - scaling: N x N products and 2N / N divisions, each with every core and
#   with one thread (the speed-ups), the division's time over the product's,
#   each size's product time over the size ten times smaller, and the peak
#   memory of each whole process (per digit of the product for the product).
#   Each speed-up compares medians of runs taken in turn, every core then
#   one thread, again and again, so that a burst of other load on the
#   machine falls on both sides alike instead of on one of them.
#
# A division is a 2N-digit number by an N-digit one, quotient and remainder.
# Veltrim, GMP and Python time themselves inside the process (text already
# in memory, result text made); bc is timed as a whole process.  GMP
# (libgmp-dev) and bc are used by this benchmark only.
set -euo pipefail
cd "$(dirname "$0")/.."

big=0 huge=0 tools=1
for arg in "$@"; do
  case $arg in
    --big) big=1 ;;
    --huge) big=1 huge=1 ;;
    --no-tools) tools=0 ;;
    *) echo "usage: bench/compare.sh [--big | --huge] [--no-tools]" >&2; exit 2 ;;
  esac
done
bc_limit=120

scripts/install-deps.sh bench >&2

build=build/compare
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRIM_BUILD_UI=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target arith_compare_veltrim veltrim-cli >/dev/null
veltrim_tool="$build/bench/arith/arith_compare_veltrim"
veltrim_cli="$build/cli/veltrim-cli"
cc -O2 -o "$work/gmp_tool" bench/compare/gmp_tool.c -lgmp
cc -O2 -o "$work/process_time" bench/compare/process_time.c
python_tool=bench/compare/python_tool.py

# operands N KIND: writes $work/a and $work/b (written form, fixed seed).
operands() {
  python3 - "$1" "$2" "$work" <<'PY'
import random, sys
n, kind, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]
random.seed(n * 7 + len(kind))
digits = bytes(48 + i % 10 for i in range(256))  # random bytes to digits, in pieces
def write(path, count, first):
    with open(path, "wb") as f:
        f.write(random.choice(first).encode())
        left = count - 1
        while left:
            piece = min(left, 1 << 24)
            f.write(random.randbytes(piece).translate(digits))
            left -= piece
        f.write(b"\n")
write(work + "/a", 2 * n if kind == "divmod" else n, "56789")  # a > b, so a - b > 0
write(work + "/b", n, "1234")
PY
}

repeats_for() {
  local n=$1
  if ((n <= 10000)); then echo 11; elif ((n < 100000000)); then echo 3; else echo 1; fi
}

# time_bc OP: whole-process seconds of bc, or "-" past the limit.
time_bc() {
  local op=$1 script="$work/bc_script"
  {
    printf 'a='; cat "$work/a"; printf 'b='; cat "$work/b"
    case $op in
      add) echo 'a+b' ;; sub) echo 'a-b' ;; mul) echo 'a*b' ;; divmod) printf 'a/b\na%%b\n' ;;
    esac
  } >"$script"
  local start end
  start=$(date +%s.%N)
  if BC_LINE_LENGTH=0 timeout "$bc_limit" bc -q "$script" </dev/null >"$work/out_bc" 2>/dev/null; then
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
  else
    echo "-"
  fi
}

# time_python OP REPEATS: in-process seconds, or "-" past the limit.
# From a million digits on Python runs once (a single run takes tens of seconds).
time_python() {
  timeout "$bc_limit" python3 "$python_tool" "$1" "$work/a" "$work/b" "$work/out_python" "$2" 2>/dev/null || echo "-"
}

verdict() {  # tool output file against Veltrim's
  if [[ "$1" == "-" ]]; then echo ""; elif cmp -s "$2" "$work/out_veltrim"; then echo "ok"; else echo "DIFFERENT"; fi
}

ratio() {  # tool seconds / Veltrim seconds
  if [[ "$1" == "-" || "$1" == "skipped" ]]; then echo "$1"; else echo "scale=2; $1 / $2" | bc -l | sed 's/^\./0./'; fi
}

seconds() {  # seconds in a readable unit
  if [[ "$1" == "-" || "$1" == "skipped" ]]; then echo "$1"; return; fi
  awk -v s="$1" 'BEGIN { if (s < 1e-3) printf "%.1f us", s * 1e6; else if (s < 1) printf "%.2f ms", s * 1e3; else printf "%.2f s", s }'
}

row() {  # OP N WITH_BC(0/1) WITH_PYTHON(0/1)
  local op=$1 n=$2 with_bc=$3 with_python=$4 repeats veltrim gmp bc_time="skipped" py_time="skipped"
  repeats=$(repeats_for "$n")
  operands "$n" "$op"
  veltrim=$("$veltrim_tool" "$op" "$work/a" "$work/b" "$work/out_veltrim" "$repeats")
  gmp=$("$work/gmp_tool" "$op" "$work/a" "$work/b" "$work/out_gmp" "$repeats")
  local checks="gmp $(verdict "$gmp" "$work/out_gmp")"
  if ((with_bc)); then
    bc_time=$(time_bc "$op")
    [[ "$bc_time" != "-" ]] && checks+=", bc $(verdict "$bc_time" "$work/out_bc")"
  fi
  if ((with_python)); then
    py_time=$(time_python "$op" "$((n >= 1000000 ? 1 : repeats))")
    [[ "$py_time" != "-" ]] && checks+=", python $(verdict "$py_time" "$work/out_python")"
  fi
  printf '| %-6s | %10s | %10s | %10s | %5s | %10s | %6s | %10s | %6s | %s |\n' "$op" "$n" \
    "$(seconds "$veltrim")" "$(seconds "$gmp")" "$(ratio "$gmp" "$veltrim")" \
    "$(seconds "$bc_time")" "$(ratio "$bc_time" "$veltrim")" \
    "$(seconds "$py_time")" "$(ratio "$py_time" "$veltrim")" "$checks"
}

if ((tools)); then
  echo "Medians, decimal text to decimal text; ratio = tool / Veltrim (above 1: Veltrim is faster)."
  echo "'-': did not finish within ${bc_limit} s; 'skipped': left out of this run (see --big)."
  echo
  printf '| %-6s | %10s | %10s | %10s | %5s | %10s | %6s | %10s | %6s | %s |\n' \
    op N Veltrim GMP ratio bc ratio Python ratio "results"
  echo "|--------|------------|------------|------------|-------|------------|--------|------------|--------|---------|"
  for n in 1000 10000 100000; do row mul "$n" 1 1; done
  row mul 1000000 "$big" "$big"
  row mul 10000000 0 0
  ((big)) && row mul 100000000 0 0
  row divmod 1000 1 1
  row divmod 10000 1 1
  row divmod 100000 "$big" 1  # bc's division is quadratic: about 3 minutes here
  row divmod 1000000 "$big" "$big"
  row divmod 10000000 0 0
  ((big)) && row divmod 100000000 0 0
  for op in add sub; do
    row "$op" 1000000 1 1
    row "$op" 10000000 "$big" "$big"  # bc about 90 s, Python beyond the limit
  done
fi

# Start-up: the whole process, spawned and reaped, median of 101 runs.
echo
echo "Start-up: whole-process medians of 101 runs; ratio = GMP tool / veltrim-cli (above 1: Veltrim is faster)."
echo
printf '| %-22s | %10s | %10s | %5s |\n' case veltrim-cli "GMP tool" ratio
echo "|------------------------|------------|------------|-------|"
startup_row() {  # LABEL N: a product of two N-digit numbers (N = 0: 1 + 1)
  local label=$1 n=$2 veltrim gmp
  if ((n == 0)); then
    echo 1 >"$work/a"; echo 1 >"$work/b"
    veltrim=$("$work/process_time" 101 "$veltrim_cli" calc 1 + 1)
    gmp=$("$work/process_time" 101 "$work/gmp_tool" add "$work/a" "$work/b" "$work/out_gmp" 1)
  else
    operands "$n" mul
    veltrim=$("$work/process_time" 101 "$veltrim_cli" calc "@$work/a" x "@$work/b")
    gmp=$("$work/process_time" 101 "$work/gmp_tool" mul "$work/a" "$work/b" "$work/out_gmp" 1)
  fi
  printf '| %-22s | %10s | %10s | %5s |\n' "$label" "$(seconds "$veltrim")" "$(seconds "$gmp")" "$(ratio "$gmp" "$veltrim")"
}
startup_row "calc 1 + 1" 0
startup_row "1,000-digit product" 1000
startup_row "10,000-digit product" 10000

# Scaling: on every core and on one thread by turns, `rounds` runs of each
# (`repeats` timings inside each run at 10^5 and 10^6, where a run is
# short), medians; the peak resident memory of the product's and the
# division's whole process from GNU time.
peak_kb() {  # COMMAND...: runs it, prints its peak resident kilobytes
  /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null
  cat "$work/peak"
}
median() {  # of the numbers on standard input, one a line
  sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
# interleaved OP ROUNDS REPEATS: "EVERY_CORE ONE_THREAD" medians of ROUNDS
# runs each, taken in turn.
interleaved() {
  local op=$1 rounds=$2 repeats=$3 i all=() one=()
  for ((i = 0; i < rounds; i++)); do
    all+=("$("$veltrim_tool" "$op" "$work/a" "$work/b" "$work/out_veltrim" "$repeats")")
    one+=("$("$veltrim_tool" "$op" "$work/a" "$work/b" "$work/out_veltrim" "$repeats" 1)")
  done
  echo "$(printf '%s\n' "${all[@]}" | median) $(printf '%s\n' "${one[@]}" | median)"
}
echo
echo "Scaling (Veltrim, decimal text to text, every core and one thread):"
echo "ratio = this size's product time / the product ten times smaller; speed-up = one thread / every core,"
echo "medians of runs taken by turns (every core, one thread, again: 5 rounds up to 10^6 digits, 7 at 10^7, 3 above);"
echo "div/mul = the 2N / N division's time / the N x N product's; peak = of the whole process."
echo "Load average before the table: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '| %10s | %10s | %6s | %10s | %8s | %10s | %7s | %10s | %8s | %9s | %11s | %9s |\n' \
  N product ratio "1 thread" speed-up division div/mul "1 thread" speed-up "peak MB" "B per digit" "div MB"
echo "|------------|------------|--------|------------|----------|------------|---------|------------|----------|-----------|-------------|-----------|"
sizes=(100000 1000000 10000000)
((big)) && sizes+=(100000000)
((huge)) && sizes+=(1000000000)
previous=""
for n in "${sizes[@]}"; do
  # 10^7 takes a second a round: 7 rounds there, so that the median of
  # each side outlasts up to three bursts of other load; 10^8 and above
  # take tens of seconds a round.
  rounds=3 repeats=1
  ((n <= 1000000)) && rounds=5 repeats=3
  ((n == 10000000)) && rounds=7
  operands "$n" mul
  one="skipped" div="skipped" div_one="skipped" div_kb=""
  if ((n <= 100000000)); then
    read -r all one < <(interleaved mul "$rounds" "$repeats")
  else
    all=$("$veltrim_tool" mul "$work/a" "$work/b" "$work/out_veltrim" 1)
  fi
  kb=$(peak_kb "$veltrim_tool" mul "$work/a" "$work/b" "$work/out_veltrim" 1)
  if ((n <= 100000000)); then
    operands "$n" divmod
    read -r div div_one < <(interleaved divmod "$rounds" "$repeats")
    div_kb=$(peak_kb "$veltrim_tool" divmod "$work/a" "$work/b" "$work/out_veltrim" 1)
  fi
  scale="-"
  [[ -n "$previous" ]] && scale=$(ratio "$all" "$previous")
  speedup="skipped" div_ratio="skipped" div_speedup="skipped"
  [[ "$one" != "skipped" ]] && speedup=$(ratio "$one" "$all")
  [[ "$div" != "skipped" ]] && div_ratio=$(ratio "$div" "$all") && div_speedup=$(ratio "$div_one" "$div")
  printf '| %10s | %10s | %6s | %10s | %8s | %10s | %7s | %10s | %8s | %9s | %11s | %9s |\n' "$n" "$(seconds "$all")" \
    "$scale" "$(seconds "$one")" "$speedup" "$(seconds "$div")" "$div_ratio" "$(seconds "$div_one")" "$div_speedup" \
    "$((kb / 1024))" "$(echo "scale=2; $kb * 1024 / (2 * $n)" | bc -l | sed 's/^\./0./')" \
    "${div_kb:+$((div_kb / 1024))}"
  previous=$all
done
echo
echo "Load average after the table: $(cut -d' ' -f1-3 /proc/loadavg)"
