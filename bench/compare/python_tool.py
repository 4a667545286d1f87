"""Python's side of bench/compare.sh: int(), the operation, str(); the median
seconds of the repeats on stdout, the result in OUT_FILE.
Usage: python3 python_tool.py add|sub|mul|divmod A_FILE B_FILE OUT_FILE REPEATS"""
import statistics
import sys
import time

sys.set_int_max_str_digits(0)
op, a_file, b_file, out_file, repeats = sys.argv[1:6]
a_text = open(a_file).read().strip()
b_text = open(b_file).read().strip()
seconds = []
for _ in range(max(1, int(repeats))):
    start = time.perf_counter()
    a, b = int(a_text), int(b_text)
    if op == "add":
        out = str(a + b)
    elif op == "sub":
        out = str(a - b)
    elif op == "mul":
        out = str(a * b)
    else:
        q, r = divmod(a, b)
        out = str(q) + "\n" + str(r)
    seconds.append(time.perf_counter() - start)
with open(out_file, "w") as f:
    f.write(out + "\n")
print("%.9f" % statistics.median_low(seconds))
