#!/usr/bin/python3
"""Memory and latency of streamed batches of `mafc pc`.

For each row count: writes a CSV of that many rows (k, dprime) to a
temporary folder, then measures
  - the peak resident memory of a whole run, by /usr/bin/time -v
    (output to /dev/null), and
  - the time from start to the first converted row on a pipe, after which
    the pipe is closed (as `| head -2` would).

Usage: bench/cli_stream_measure.py build/cli/mafc [rows ...] [-- mafc options]
  e.g. bench/cli_stream_measure.py build/cli/mafc 100000 1000000 -- --model window
Run it with `nice` on a shared machine: a million rows of the window's model
take minutes of CPU.
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time


def write_rows(path, count):
    rng = random.Random(1)
    ks = [2, 3, 4, 8, 10, 100]
    with open(path, "w") as f:
        f.write("k,dprime\n")
        for _ in range(count):
            f.write(f"{rng.choice(ks)},{rng.uniform(-2, 5):.3f}\n")


def peak_rss_kb(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=False)
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    return int(match.group(1)) if match else None


def first_row_seconds(command):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE)
    child.stdout.readline()  # the header
    child.stdout.readline()  # the first converted row
    elapsed = time.monotonic() - start
    child.stdout.close()
    child.wait()
    return elapsed


def main():
    args = sys.argv[1:]
    options = []
    if "--" in args:
        options = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    mafc, counts = args[0], [int(a) for a in args[1:]] or [100000, 1000000]
    with tempfile.TemporaryDirectory() as folder:
        for count in counts:
            path = os.path.join(folder, f"rows{count}.csv")
            write_rows(path, count)
            command = [mafc, "pc", "--input", path] + options
            latency = first_row_seconds(command)
            rss = peak_rss_kb(command)
            print(f"{count:>10} rows: first row after {latency:.3f} s, "
                  f"peak RSS {rss / 1024:.1f} MB", flush=True)


if __name__ == "__main__":
    main()
