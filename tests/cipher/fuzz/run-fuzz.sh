#!/usr/bin/env bash
# Builds the decryption fuzz target with clang (libFuzzer, ASan, UBSan) and
# runs it for the given number of seconds (default 60).  Prints how many
# inputs it ran.  Usage: tests/cipher/fuzz/run-fuzz.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
"$root/scripts/install-deps.sh" fuzz
out="$root/build/fuzz-cipher"
mkdir -p "$out/corpus"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$here/decrypt_fuzz.cpp" "$root"/cipher/*.cpp "$root"/arith/*.cpp -o "$out/decrypt_fuzz"

# Seeds: the worked example, a trailing line end, a cut-off record, a wrong
# key, a record longer than the modulus and a 16-digit key pair.
printf '237\n667\n574138' >"$out/corpus/example"
printf '237\n667\n574138\r\n' >"$out/corpus/line-end"
printf '237\n667\n57413' >"$out/corpus/cut-off"
printf '2\n667\n385741' >"$out/corpus/wrong-key"
printf '237\n667\n6123438' >"$out/corpus/long-record"
printf '484347314537389\n3148257660415193\n' >"$out/corpus/key8"

log="$out/fuzz.log"
"$out/decrypt_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
  "$out/corpus" 2>"$log" || { tail -n 40 "$log"; exit 1; }
grep -E '^Done [0-9]+ runs' "$log"
