#!/usr/bin/env bash
# Runs the built veltrim-cli as a user would: keygen with a seed, encrypt and
# decrypt of every kind of file through files and pipes, calc, and the error
# paths, which must leave no output file behind.
# Usage: end_to_end.sh PATH-TO-veltrim-cli
set -uo pipefail
cli=$(realpath "$1") && [[ -x $cli ]] || { echo "no program at $1" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect STATUS COMMAND...: the command's exit status must be STATUS.
expect() {
    local want=$1 got
    shift
    "$@" >/dev/null 2>&1
    got=$?
    [[ $got == "$want" ]] || fail "status $got, not $want: $*"
}

# --- keygen: the same seed, the same five lines; a key file --key reads back.
"$cli" keygen --seed 1234 --digits 4 4 >first.txt || fail "keygen"
"$cli" keygen --seed 1234 --digits 4 4 --key-file key.txt >second.txt || fail "keygen --key-file"
cmp -s first.txt second.txt || fail "keygen with one seed gave two keys"
[[ $(wc -l <first.txt) == 5 ]] || fail "keygen printed $(wc -l <first.txt) lines"
grep -qx 'e = 13 (4 bits)' first.txt || fail "keygen's e line"
[[ $(stat -c %a key.txt) == 600 ]] || fail "key file mode $(stat -c %a key.txt)"
n=$(sed -n 's/^n = \([0-9]*\) .*/\1/p' first.txt)
d=$(sed -n 's/^d = \([0-9]*\) .*/\1/p' first.txt)

# --- encrypt then decrypt returns every kind of file exactly.
: >empty.bin
printf 'A\0B\r\nC\n\r\0\0\377\200' >controls.bin
for ((i = 0; i < 256; i++)); do printf "\\$(printf %03o "$i")"; done >bytes.bin  # every byte value
{ cat bytes.bin controls.bin; seq 1 9000; } >large.bin
for ((i = 0; i < 6; i++)); do cat large.bin large.bin >twice.bin && mv twice.bin large.bin; done  # about 2.8 MB
for f in empty.bin controls.bin large.bin; do
    "$cli" encrypt --key key.txt -o "$f.ct" "$f" || fail "encrypt $f"
    "$cli" decrypt --key key.txt -o "$f.back" "$f.ct" || fail "decrypt $f"
    cmp -s "$f" "$f.back" || fail "round trip of $f through files"
    "$cli" encrypt -e 13 -n "$n" <"$f" | "$cli" decrypt -d "$d" -n "$n" >"$f.piped" || fail "pipe $f"
    cmp -s "$f" "$f.piped" || fail "round trip of $f through pipes"
done
[[ ! -s empty.bin.ct ]] || fail "an empty file's cipher text is not empty"
LC_ALL=C grep -q '[^ -~]' large.bin.ct && fail "cipher text of a key from keygen is not printable ASCII"

# --- calc on the calculator's examples.
check_calc() {
    local want=$1 got
    shift
    got=$("$cli" calc "$@") || fail "calc $*"
    [[ $got == "$want" ]] || fail "calc $* gave '$got', not '$want'"
}
check_calc 1000 123 + 877
check_calc 1 1000 - 999
check_calc -2 3 - 5
check_calc 408 12 x 34
check_calc 3 17 / 5
check_calc 2 17 % 5
check_calc 14 100 / 7
printf '1234\n5678\n' >operand.txt
check_calc 12345679 @operand.txt + 1
expect 1 "$cli" calc 7 / 0

# --- errors leave no output file and do not touch an existing one; on
# standard output the bytes before the failing record are written.
printf '5741385' >cut.ct
[[ $("$cli" decrypt -d 237 -n 667 cut.ct 2>/dev/null) == Hi ]] || fail "a cut-off decryption to standard output lost 'Hi'"
printf '5741381' >bad.ct
expect 1 "$cli" decrypt -d 237 -n 667 -o out.bin bad.ct
[[ -e out.bin ]] && fail "a failed decryption left out.bin"
printf 'kept' >kept.bin
expect 1 "$cli" decrypt -d 237 -n 667 -o kept.bin bad.ct
expect 1 "$cli" decrypt -d 1 -n 12345678901 -o kept.bin controls.bin.ct  # a wrong key
expect 1 "$cli" encrypt -e 13 -n 667 -o kept.bin missing.bin
expect 1 "$cli" encrypt --key controls.bin -o kept.bin controls.bin  # not a key file
expect 2 "$cli" encrypt -e 13 -o kept.bin controls.bin
[[ $(cat kept.bin) == kept ]] || fail "a failed run changed kept.bin"
expect 1 "$cli" keygen --seed 1 --key-file no-such-folder/key.txt
leftovers=$(find . -name '*.part')
[[ -z $leftovers ]] || fail "temporary files left: $leftovers"

expect 0 "$cli" --help
expect 0 "$cli" decrypt --help
expect 2 "$cli" frobnicate
for args in --help --version "encrypt --help"; do
    # shellcheck disable=SC2086
    "$cli" $args >/dev/full 2>/dev/null && fail "$args into a full device reported success"
done

# --- keys whose cipher text could never come back are refused for encryption.
expect 1 "$cli" encrypt -e 13 -n 200 -o refused.ct controls.bin
expect 1 "$cli" encrypt -e 0 -n 667 -o refused.ct controls.bin
[[ -e refused.ct ]] && fail "a refused key left refused.ct"

# --- devices, FIFOs and descriptors are written to, never replaced.
printf 'Hi' >hi.txt
expect 0 "$cli" encrypt -e 13 -n 667 -o /dev/null hi.txt
[[ -c /dev/null ]] || fail "/dev/null is no longer a device"
"$cli" encrypt -e 13 -n 667 -o /dev/stdout hi.txt >stdout.ct || fail "-o /dev/stdout into a file"
[[ $(cat stdout.ct) == 574138 ]] || fail "-o /dev/stdout into a file gave '$(cat stdout.ct)'"
[[ $("$cli" encrypt -e 13 -n 667 -o /dev/stdout hi.txt | cat) == 574138 ]] || fail "-o /dev/stdout into a pipe"
mkfifo fifo
cat fifo >fifo.out &
expect 0 "$cli" encrypt -e 13 -n 667 -o fifo hi.txt
wait
[[ -p fifo && $(cat fifo.out) == 574138 ]] || fail "a FIFO named with -o"
ln -s hi.ct link.ct
expect 0 "$cli" encrypt -e 13 -n 667 -o link.ct hi.txt
[[ -L link.ct && $(cat hi.ct) == 574138 ]] || fail "a symbolic link named with -o"
expect 1 "$cli" encrypt -e 13 -n 667 -o . hi.txt

# --- Ctrl-C while the input is awaited, once and twice: whenever it lands,
# the former file stays and no temporary file is left.  (The exact moments
# are tested in-process through seams; here the real signal path runs.)
for signals in 1 2; do
    printf 'OLD' >out.ct
    mkfifo input
    exec 3<>input
    "$cli" encrypt -e 13 -n 667 -o out.ct <input 2>/dev/null 3>&- &
    pid=$!
    printf 'some input' >&3
    sleep 0.3
    kill -INT "$pid"
    ((signals == 2)) && kill -INT "$pid" 2>/dev/null
    exec 3>&-  # the end of the input, as when the producer dies of the same Ctrl-C
    wait "$pid" && fail "an interrupted encryption reported success"
    rm input
    [[ $(cat out.ct) == OLD ]] || fail "Ctrl-C x$signals changed out.ct"
done
# The same while the output is being written beside the work, from an
# input that never ends.
for signals in 1 2; do
    printf 'OLD' >out.ct
    "$cli" encrypt -e 13 -n 667 -o out.ct </dev/zero 2>/dev/null &
    pid=$!
    sleep 0.3
    kill -INT "$pid"
    ((signals == 2)) && kill -INT "$pid" 2>/dev/null
    wait "$pid" && fail "an interrupted endless encryption reported success"
    [[ $(cat out.ct) == OLD ]] || fail "Ctrl-C x$signals during an endless encryption changed out.ct"
done
leftovers=$(find . -name '*.part')
[[ -z $leftovers ]] || fail "temporary files left after Ctrl-C: $leftovers"

# --- factor answers each number of standard input as its line ends, and
# Ctrl-C ends its wait for the next line.
mkfifo numbers
exec 3<>numbers
"$cli" factor <numbers >factor.out 2>factor.err 3>&- &
pid=$!
printf '91\n' >&3
for _ in $(seq 50); do [[ -s factor.out ]] && break; sleep 0.1; done
[[ $(cat factor.out) == "91: 7 13" ]] || fail "factor did not answer a line before the next: '$(cat factor.out)'"
kill -INT "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    fail "factor went on waiting for input after Ctrl-C"
    kill -KILL "$pid"
fi
wait "$pid" && fail "an interrupted factor reported success"
grep -q interrupted factor.err || fail "an interrupted factor said: $(cat factor.err)"
exec 3>&-
rm numbers

# --- a full device as standard output: the failure is reported.
for direction in encrypt decrypt; do
    if [[ $direction == encrypt ]]; then input=large.bin; else input=large.bin.ct; fi
    "$cli" "$direction" --key key.txt "$input" >/dev/full 2>full.err && fail "$direction into a full device reported success"
    grep -q "cannot write standard output: No space left on device" full.err || fail "$direction into a full device said: $(cat full.err)"
done

((failures == 0)) && echo "end-to-end: all passed"
exit $((failures > 0))
