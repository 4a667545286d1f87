#!/usr/bin/env bash
# What of a product or division on several threads still runs on one: runs
# arith_compare_veltrim under perf (built with frame pointers, in a folder
# of its own) and counts the calling thread's samples inside the
# calculation: those in a shared-out pass, those outside every pass (the
# serial part, listed by function), and the helper threads'.  Counts of
# samples, not times: they hold on a loaded machine, where wall-clock
# speed-ups do not.
#
#   bench/arith/serial-share.sh OP A_FILE B_FILE [REPEATS] [THREADS]
#
# OP, A_FILE, B_FILE, REPEATS (default 3) and THREADS (default 2) as for
# arith_compare_veltrim.  Samples at 2 kHz: 2 samples a millisecond.
set -euo pipefail
cd "$(dirname "$0")/../.."
if (($# < 3)); then
  echo "usage: bench/arith/serial-share.sh add|sub|mul|divmod A_FILE B_FILE [REPEATS] [THREADS]" >&2
  exit 2
fi
build=build/frame-pointers
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRIM_BUILD_UI=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -mno-omit-leaf-frame-pointer" >/dev/null
cmake --build "$build" --target arith_compare_veltrim >/dev/null
data=$(mktemp)
trap 'rm -f "$data" "$data.out"' EXIT
perf record -q -o "$data" -F 2000 --call-graph fp \
  "$build/bench/arith/arith_compare_veltrim" "$1" "$2" "$3" "$data.out" "${4:-3}" "${5:-2}" >/dev/null
perf script -i "$data" -F tid,ip,sym 2>/dev/null | python3 -c '
import collections, re, sys
samples = []  # (thread id, frames innermost first)
for block in sys.stdin.read().split("\n\n"):
    lines = [line.strip() for line in block.strip().split("\n") if line.strip()]
    if lines:
        samples.append((lines[0].split()[0], [line.split(None, 1)[-1] for line in lines[1:]]))
if not samples:
    sys.exit("no samples")
caller = samples[0][0]
counts, serial = collections.Counter(), collections.Counter()
for tid, frames in samples:
    if tid != caller:
        counts["helper threads"] += 1
        continue
    if not any("veltrim::Calculate" in f for f in frames):
        continue  # reading the files, writing the result
    # In a pass: under ThreadSet::Run, or in the function it calls (whose
    # caller a frame-less leaf below it may hide).
    if any("ThreadSet::Run" in f or "::_FUN" in f for f in frames):
        counts["caller in passes"] += 1
        continue
    counts["caller outside passes"] += 1
    names = [re.sub(r"\(anonymous namespace\)::|veltrim::arith::|\+0x[0-9a-f]+$", "", f) for f in frames if "veltrim::" in f]
    serial[" < ".join(re.sub(r"\(.*", "", n) for n in names[:2])] += 1
for key in ("caller in passes", "caller outside passes", "helper threads"):
    print(f"{counts[key]:7d}  {key}")
print("outside passes, by function (and its caller):")
for name, n in serial.most_common(15):
    print(f"{n:7d}  {name}")
'
