#!/usr/bin/env bash
# Times `veltrim-cli crack` and `veltrim-cli factor` against PARI/GP's
# factor, the FLINT quadratic sieve (flintqs) and coreutils' factor on the
# same numbers, each as a whole process (start-up included), and prints
# the medians and Veltrim's time divided by each tool's.  Every tool's
# factors are checked against the primes the number was made from.
#
#   bench/factor-compare.sh         moduli of keygen at 3/3, 8/9, 12/12,
#                                   14/14 and 16/16 digits (the largest keys:
#                                   31 to 32 digits), 5 of each, then balanced
#                                   semiprimes of 40, 50 and 60 digits, 3 of
#                                   each
#   bench/factor-compare.sh --big   also 70 and 80 digits, 3 of each, and
#                                   one of 90 digits (about half an hour)
#   bench/factor-compare.sh --huge  as --big, and one of 100 digits (about
#                                   half an hour more)
#   bench/factor-compare.sh --keys  the key moduli only
#
# The key moduli take milliseconds, so their times are medians of 21 runs
# of each whole process spawned by a small timer (bench/compare/
# process_time.c), which costs less than bash's fork; every other time is
# one run started by bash.
#
# Semiprimes are p * q with p and q the next primes after random numbers of
# half the digits each (drawn again when their product falls a digit
# short), drawn by PARI/GP from a fixed seed, so every run times the same
# numbers.  coreutils' factor is timed on the key moduli
# only (it takes seconds there and grows fast), PARI/GP and flintqs up to
# 80 digits (from 90 they take hours).  From 70 digits the peak memory of
# Veltrim's whole process is shown too (/usr/bin/time, in the timed run).
# pari-gp and flintqs are used by this benchmark only.
set -euo pipefail
cd "$(dirname "$0")/.."

big=0
huge=0
keys_only=0
[[ "${1:-}" == "--big" ]] && big=1
[[ "${1:-}" == "--huge" ]] && big=1 && huge=1
[[ "${1:-}" == "--keys" ]] && keys_only=1
per_size=3
keys_per_size=5

missing=()
command -v gp >/dev/null || missing+=(pari-gp)
command -v QuadraticSieve >/dev/null || missing+=(flintqs)
command -v factor >/dev/null || missing+=(coreutils)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  echo "installing ${missing[*]}" >&2
  sudo_cmd=(); [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y "${missing[@]}" >&2
fi

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target veltrim-cli >/dev/null
cli=$PWD/$build/cli/veltrim-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/process_time" bench/compare/process_time.c
gp=$(command -v gp)

# Microseconds of one whole command (start-up included); its output goes
# to $work/out.  The clock is bash's own $EPOCHREALTIME, read without a
# fork, so that only the command is timed (two `date` processes around it
# would add milliseconds of their own); anything but its digits (the
# locale's decimal point) is dropped, leaving microseconds.
ms() {
  local t0 t1
  t0=${EPOCHREALTIME//[!0-9]/}
  "$@" >"$work/out" 2>&1 </dev/null || true
  t1=${EPOCHREALTIME//[!0-9]/}
  echo $((t1 - t0))
}
# Microseconds of one whole command, the median of 21 spawned runs (its
# output dropped).
spawned() {
  "$work/process_time" 21 "$@" </dev/null 2>/dev/null | awk '{printf "%d", $1 * 1e6}'
}
# PARI/GP's factor as a script that quits, for the timer.
gp_script() {
  printf 'default(parisizemax, 2^30)\nprint(factor(%s)[,1]~)\nquit\n' "$1" >"$work/factor.gp"
  echo "$work/factor.gp"
}
values() { tr ' ' '\n' <<<"$1" | { grep -v '^$\|^-$' || true; }; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR==0) print "-"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a=="-"||b=="-"||b==0) print "-"; else printf "%.2f", a/b}'; }
fmt() { awk -v u="$1" 'BEGIN {if (u=="-") print "-"; else printf "%.1f", u/1000}'; }

# PARI's stack may grow to 1 GB (the default 8 MB overflows near 60 digits).
gp_factor() { printf 'default(parisizemax, 2^30)\nprint(factor(%s)[,1]~)\n' "$1" | gp -q -f; }
flint_qs() { (cd "$work" && echo "$1" | QuadraticSieve); }
check() {  # the file holds both primes
  grep -q "$1" "$work/out" && grep -q "$2" "$work/out" && echo ok || echo WRONG
}

# Numbers: "label p q n" lines.
numbers=$work/numbers
: >"$numbers"
seed=1
for digits in "3 3" "8 9" "12 12" "14 14" "16 16"; do
  for ((i = 0; i < keys_per_size; i++)); do
    read -r p q n < <("$cli" keygen --digits $digits --seed $((seed++ * 86413)) |
      awk '/^p =/ {p=$3} /^q =/ {q=$3} /^n =/ {n=$3} END {print p, q, n}')
    echo "key${digits// //} $p $q $n" >>"$numbers"
  done
done
sizes=(40 50 60)
((big)) && sizes+=(70 80 90)
((huge)) && sizes+=(100)
((keys_only)) && sizes=()
for digits in "${sizes[@]}"; do
  count=$per_size
  ((digits >= 90)) && count=1
  echo "setrand(20261217 + $digits); h = $digits \\ 2; \
        for (i = 1, $count, until(#Str(p * q) == $digits, \
            p = nextprime(10^(h-1) + random(9 * 10^(h-1))); \
            q = nextprime(10^($digits-h-1) + random(9 * 10^($digits-h-1)))); \
          print(\"semi$digits \", p, \" \", q, \" \", p * q))" | gp -q -f >>"$numbers"
done

printf '%-9s %6s %10s %8s %10s %10s %10s %9s %9s %9s %s\n' \
  number digits veltrim_ms peak_MB pari_ms flintqs_ms coreutils veltrim/pari veltrim/qs veltrim/cu check
declare -A v_all p_all f_all c_all
while read -r label p q n; do
  mem=-
  if [[ $label == key* ]]; then
    ms "$cli" crack -e 13 -n "$n" >/dev/null; vc=$(check "$p" "$q")
    ms gp_factor "$n" >/dev/null; pc=$(check "$p" "$q")
    v=$(spawned "$cli" crack -e 13 -n "$n")
    pt=$(spawned "$gp" -q -f "$(gp_script "$n")")
  else
    if ((${#n} >= 70)); then
      v=$(ms /usr/bin/time -f %M -o "$work/peak" "$cli" factor "$n"); vc=$(check "$p" "$q")
      mem=$(awk '{printf "%.0f", $1 / 1024}' "$work/peak")
    else
      v=$(ms "$cli" factor "$n"); vc=$(check "$p" "$q")
    fi
    pt=-; pc=ok
    if ((${#n} < 90)); then pt=$(ms gp_factor "$n"); pc=$(check "$p" "$q"); fi
  fi
  ft=-; fc=ok
  if ((${#n} >= 40 && ${#n} < 90)); then ft=$(ms flint_qs "$n"); fc=$(check "$p" "$q"); fi
  ct=-; cc=ok
  if [[ $label == key16/16 ]]; then ct=$(ms factor "$n"); cc=$(check "$p" "$q"); fi
  state=ok
  [[ $vc == ok ]] || state="WRONG:veltrim"
  [[ $pc == ok ]] || state="WRONG:pari"
  [[ $fc == ok ]] || state="WRONG:flintqs"
  [[ $cc == ok ]] || state="WRONG:coreutils"
  printf '%-9s %6s %10s %8s %10s %10s %10s %9s %9s %9s %s\n' "$label" "${#n}" "$(fmt "$v")" "${mem:--}" "$(fmt "$pt")" "$(fmt "$ft")" \
    "$(fmt "$ct")" "$(ratio "$v" "$pt")" "$(ratio "$v" "$ft")" "$(ratio "$v" "$ct")" "$state"
  v_all[$label]+="$v "; p_all[$label]+="$pt "; f_all[$label]+="$ft "; c_all[$label]+="$ct "
done <"$numbers"

echo
echo "Medians per group (milliseconds, whole process) and Veltrim's time divided by each tool's:"
printf '%-9s %10s %10s %10s %10s %9s %9s %9s\n' group veltrim pari flintqs coreutils v/pari v/qs v/cu
for label in $(cut -d' ' -f1 "$numbers" | uniq); do
  mv=$(values "${v_all[$label]}" | median)
  mp=$(values "${p_all[$label]}" | median)
  mf=$(values "${f_all[$label]}" | median)
  mc=$(values "${c_all[$label]}" | median)
  printf '%-9s %10s %10s %10s %10s %9s %9s %9s\n' "$label" "$(fmt "$mv")" "$(fmt "$mp")" "$(fmt "$mf")" "$(fmt "$mc")" \
    "$(ratio "$mv" "$mp")" "$(ratio "$mv" "$mf")" "$(ratio "$mv" "$mc")"
done
