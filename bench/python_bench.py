#!/usr/bin/python3
"""Throughput of the Python module on large arrays: mafc.pc and mafc.dprime
on 10^6 elements, on 1 and on 2 threads, in elements per second.

Run by hand from the project folder after a build:

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py --model window --size 20000

Each figure is the best of --repeat runs (wall clock), which is the least
disturbed by other work on the machine; the CPU seconds the process used
over that run are printed beside it.
"""

import argparse
import time

import numpy as np

import mafc


def best_run(call, repeat):
    best = None
    for _ in range(repeat):
        wall, cpu = time.perf_counter(), time.process_time()
        call()
        wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
        if best is None or wall < best[0]:
            best = (wall, cpu)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--size", type=int, default=1_000_000)
    parser.add_argument("--model", default="precise", choices=["precise", "window"])
    parser.add_argument("--k", type=int, default=4)
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2])
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    # d' over the range experiments meet; Pc from it, so that every element
    # of the dprime call is convertible by either model.
    rng = np.random.default_rng(1)
    dprime = rng.uniform(-1.0, 4.0, args.size)
    pc = mafc.pc(args.k, dprime, args.model)

    print(f"mafc {mafc.__version__}, model={args.model}, K={args.k}, "
          f"{args.size} elements, best of {args.repeat}")
    for name, call in (("pc", lambda t: mafc.pc(args.k, dprime, args.model, threads=t)),
                       ("dprime", lambda t: mafc.dprime(args.k, pc, args.model, threads=t))):
        for threads in args.threads:
            wall, cpu = best_run(lambda: call(threads), args.repeat)
            print(f"{name:7s} threads={threads}: {args.size / wall:12.4g} elements/s "
                  f"({wall:.3f} s wall, {cpu:.3f} s CPU)")


if __name__ == "__main__":
    main()
