#!/usr/bin/python3
"""Adds two-out-of-five's rows (plain and forgiving) to the tasks' reference
tables, from task_formulas.two_out_of_five (mpmath at 25 digits, about two
minutes for each d' near 0 and ten at d' = 20):

  ./make_two_out_of_five_reference.py compute D... > part.json   (any number at once)
  ./make_two_out_of_five_reference.py write part.json...          (into reference/)

The inverse rows are the forward rows' Pc or error rate as doubles, with
their d' from one Newton step from the grid's d' (the double is within
1e-16 relative of the Pc at the grid's d', so the step's error is below
1e-30).
"""
import json
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import task_formulas as tf  # noqa: E402
from make_reference import ld  # noqa: E402

NAMES = ("two-out-of-five", "two-out-of-five-forgiving")
# (d', from the error rate?) of the inverse rows.
INVERSE = [(1.0, False), (3.0, False), (6.0, True), (14.0, True)]


def compute(ds):
    mp.mp.dps = 25
    out = []
    for d in ds:
        r = tf.two_out_of_five(mp.mpf(d))
        for name in NAMES:
            out.append([name, d] + [mp.nstr(v, 30) for v in r[name]])
        print(f"two-out-of-five d' = {d}", file=sys.stderr, flush=True)
    json.dump(out, sys.stdout)


def write(paths):
    mp.mp.dps = 40
    rows = []
    for p in paths:
        with open(p) as f:
            rows += json.load(f)
    rows.sort(key=lambda r: (r[0], r[1]))
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
    forward = [f'{{"{n}", 0, {float(d)!r}, {ld(mp.mpf(p))}, {ld(mp.mpf(e))}, {ld(mp.mpf(s))}}},'
               for n, d, p, e, s in rows]
    inverse = []
    for n, d, p, e, s in rows:
        for dd, on_error in INVERSE:
            if dd != d:
                continue
            value = mp.mpf(e) if on_error else mp.mpf(p)
            target = float(value)
            # Pc rises with slope s, the error rate falls with it.
            step = (mp.mpf(target) - value) / (-mp.mpf(s) if on_error else mp.mpf(s))
            inverse.append(f'{{"{n}", {"true" if on_error else "false"}, {target!r}, {ld(d + step)}}},')
    for name, new in (("tasks_reference.inc", forward), ("tasks_inverse.inc", inverse)):
        path = os.path.join(folder, name)
        with open(path) as f:
            lines = [line.rstrip("\n") for line in f]
        header = [line for line in lines if not line.startswith("{")]
        kept = [line for line in lines if line.startswith("{") and line.split('"')[1] not in NAMES]
        with open(path, "w") as f:
            f.write("\n".join(header + kept + new) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "compute":
        compute([float(x) for x in sys.argv[2:]])
    else:
        write(sys.argv[2:])
