#!/usr/bin/env bash
# How fast `veltrim-cli encrypt` and `decrypt` write their output, beside
# the disk itself, on one run.  A random plain file is encrypted once with a
# 16/16-digit key (the cipher text is about 27 times the plain size); then,
# round after round, each case below is timed, and the medians are printed.
#
#   dd of the cipher text   dd if=CIPHER of=OUT bs=1M conv=fsync
#   encrypt -o              veltrim-cli encrypt -o OUT PLAIN
#   dd of the plain size    dd if=PLAIN of=OUT bs=1M conv=fsync
#   reading the cipher text dd if=CIPHER of=/dev/null bs=1M
#   decrypt -o              veltrim-cli decrypt -o OUT CIPHER
#   encrypt | reader        veltrim-cli encrypt PLAIN | cat >/dev/null
#   pipe | decrypt | reader cat CIPHER | veltrim-cli decrypt | cat >/dev/null
#
# Each -o case is put beside the dd that writes as many bytes to the same
# folder (the output's MB/s divided by dd's); the pipe cases give the GB/s of
# cipher text.  OUT is removed and `sync` run before each timed case, so no
# case pays for the write-back of the one before.  Reading the cipher text
# alone is what decrypt -o can at best do beside dd of its (far smaller)
# output: its "/ dd" is printed as the ceiling of decrypt -o's.  Everything made is
# deleted at the end.
#
# Usage: bench/cipher/disk-speed.sh [--plain-mb N] [--rounds R] [--dir DIR] [--beside CLI] [BUILD_DIR]
#   --plain-mb N   plain bytes in millions (default 64: about 1.7 GB of cipher text)
#   --rounds R     timed rounds, medians taken (default 3)
#   --dir DIR      the folder written (default: a new folder under ${TMPDIR:-/tmp})
#   --beside CLI   also times another veltrim-cli (an earlier build) in the
#                  same rounds, in rows marked "beside"
#   BUILD_DIR      where veltrim-cli is built (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."

plain_mb=64 rounds=3 dir="" build=build/release beside=
while (($#)); do
    case $1 in
        --plain-mb) plain_mb=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --dir) dir=$2; shift 2 ;;
        --beside) beside=$(realpath "$2"); shift 2 ;;
        -*) echo "usage: bench/cipher/disk-speed.sh [--plain-mb N] [--rounds R] [--dir DIR] [--beside CLI] [BUILD_DIR]" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done

cmake --build "$build" --target veltrim-cli >/dev/null
cli=$(realpath "$build/cli/veltrim-cli")
# p = 4348816551678199, q = 8822262742083751, as in cipher_bench.
n=38366402236027710346381258844449
d=29512617104636690134847665448077

work=$(mktemp -d "${dir:-${TMPDIR:-/tmp}}/veltrim-disk.XXXXXX")
trap 'rm -rf "$work"' EXIT
plain=$work/plain cipher=$work/cipher out=$work/out

head -c $((plain_mb * 1000000)) /dev/urandom >"$plain"
"$cli" encrypt -e 13 -n "$n" -o "$cipher" "$plain"
"$cli" decrypt -d "$d" -n "$n" -o "$out" "$cipher"
cmp -s "$plain" "$out" || { echo "disk-speed.sh: the round trip gave other bytes" >&2; exit 1; }
plain_bytes=$(stat -c %s "$plain")
cipher_bytes=$(stat -c %s "$cipher")

# seconds COMMAND...: runs the command (its output already redirected by the
# caller) after removing OUT and flushing the disk, and prints its seconds.
seconds() {
    rm -f "$out"
    sync
    local start=$EPOCHREALTIME
    "$@"
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

dd_cipher() { dd if="$cipher" of="$out" bs=1M conv=fsync status=none; }
dd_plain() { dd if="$plain" of="$out" bs=1M conv=fsync status=none; }
read_cipher() { dd if="$cipher" of=/dev/null bs=1M status=none; }
encrypt_file() { "${1:-$cli}" encrypt -e 13 -n "$n" -o "$out" "$plain"; }
decrypt_file() { "${1:-$cli}" decrypt -d "$d" -n "$n" -o "$out" "$cipher"; }
encrypt_pipe() { "${1:-$cli}" encrypt -e 13 -n "$n" "$plain" | cat >/dev/null; }
decrypt_pipe() { cat "$cipher" | "${1:-$cli}" decrypt -d "$d" -n "$n" | cat >/dev/null; }
encrypt_file_beside() { encrypt_file "$beside"; }
decrypt_file_beside() { decrypt_file "$beside"; }
encrypt_pipe_beside() { encrypt_pipe "$beside"; }
decrypt_pipe_beside() { decrypt_pipe "$beside"; }

cases=(dd_cipher encrypt_file dd_plain read_cipher decrypt_file encrypt_pipe decrypt_pipe)
[[ -n $beside ]] && cases+=(encrypt_file_beside decrypt_file_beside encrypt_pipe_beside decrypt_pipe_beside)
declare -A times
for ((round = 0; round < rounds; ++round)); do
    for c in "${cases[@]}"; do times[$c]+="$(seconds "$c") "; done
done
rm -f "$out"

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A median_of
for c in "${cases[@]}"; do median_of[$c]=$(median <<<"${times[$c]}"); done

mbps() { awk -v bytes="$1" -v s="$2" 'BEGIN { printf "%.0f", bytes / s / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "plain $plain_bytes bytes, cipher text $cipher_bytes bytes; $rounds rounds, medians"
echo "folder $work: $(findmnt -n -o FSTYPE,SOURCE -T "$work" | tr -s ' '); $(uptime | sed 's/.*load/load/')"
printf '%-30s %9s %13s %10s %12s\n' case seconds "output MB/s" "/ dd" "cipher GB/s"
row() {  # row NAME CASE OUTPUT_BYTES [DD_CASE]; a row without DD_CASE that is not dd's own is a pipe
    local s=${median_of[$2]} rate dd_rate="" gbps=""
    rate=$(mbps "$3" "$s")
    [[ -n ${4:-} ]] && dd_rate=$(ratio "$rate" "$(mbps "$3" "${median_of[$4]}")")
    [[ $2 != dd_* ]] && gbps=$(awk -v bytes="$cipher_bytes" -v s="$s" 'BEGIN { printf "%.2f", bytes / s / 1e9 }')
    printf '%-30s %9s %13s %10s %12s\n' "$1" "$s" "$rate" "$dd_rate" "$gbps"
}
row "dd, cipher text size" dd_cipher "$cipher_bytes"
row "encrypt -o" encrypt_file "$cipher_bytes" dd_cipher
row "dd, plain size" dd_plain "$plain_bytes"
row "read cipher text, no output" read_cipher "$plain_bytes" dd_plain
row "decrypt -o" decrypt_file "$plain_bytes" dd_plain
row "encrypt | reader" encrypt_pipe "$cipher_bytes"
row "pipe | decrypt | reader" decrypt_pipe "$plain_bytes"
if [[ -n $beside ]]; then
    echo "beside: $beside"
    row "beside: encrypt -o" encrypt_file_beside "$cipher_bytes" dd_cipher
    row "beside: decrypt -o" decrypt_file_beside "$plain_bytes" dd_plain
    row "beside: encrypt | reader" encrypt_pipe_beside "$cipher_bytes"
    row "beside: pipe | decrypt | reader" decrypt_pipe_beside "$plain_bytes"
fi
