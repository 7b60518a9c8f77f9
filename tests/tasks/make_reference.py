#!/usr/bin/python3
"""Writes reference/tasks_reference.inc, the tasks library's reference
table: Pc, 1 - Pc and dPc/dd' of every task on a grid of d' (near 0 and in
the far tail included), the d' that gives a set of Pc and error-rate
targets, and d' and the criterion of ABX rates with bias, all from the textbook forms in task_formulas.py (mpmath: closed
forms at 300 digits, one-dimensional integrals at 40 (m-AFC's, of the double
m-AFC, at 45), match-to-sample's two-dimensional sums at 20).

Run with Debian's /usr/bin/python3 (mpmath): ./make_reference.py
Match-to-sample takes some minutes.
"""
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import task_formulas as tf  # noqa: E402

Phi = tf.Phi

GRID = [0, 1e-6, 1e-3, 0.1, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 10, 15, 20, 30, 40]
CLOSED = {"duo-trio", "abx", "abx-io", "same-different-io", "double-duo-trio"}
MATCH_TO_SAMPLE = [(3, 0.5), (3, 1.5), (3, 3), (3, 10), (5, 0.5), (5, 1.5), (5, 4), (10, 2),
                   (6, 3), (8, 1), (20, 8), (3, 20), (3, 40), (4, 30), (5, 15), (10, 25)]
# Large K, where the foils' interval test steps within a small range of
# |t - s|: summed with the pieces beside t = s graded to the step.
MATCH_TO_SAMPLE_LARGE_K = [(12, 0.3), (20, 1), (50, 0.5), (50, 2), (50, 5), (50, 12), (100, 1),
                           (100, 3), (500, 0.3), (500, 1), (500, 2.5), (500, 6), (500, 12)]
# Near d' = 0, Pc - 1/K (from Pc at 30 digits, of which the subtraction
# leaves at least 23).
MATCH_TO_SAMPLE_EXCESS = [(3, 0.001), (3, 0.01), (3, 0.2), (10, 0.05), (50, 0.02), (500, 0.01),
                          (500, 0.2)]
# Double m-AFC below chance too (its d' runs over every real), at K = 2, 3,
# 10 and 1000.
DOUBLE_MAFC = [(k, d) for k in (2, 3, 10, 1000)
               for d in (-8, -2, -0.5, 0, 1e-3, 0.5, 1, 2, 4, 8, 15, 30)]
PC_OFFSETS = [1e-9, 1e-3]
PCS = [0.6, 0.9, 0.999]
ERROR_RATES = [0.2, 1e-6, 1e-30, 1e-200, 1e-300]


def digits(name):
    # The integrals are scaled to their peak before the quadrature, so 40
    # digits give the far tails to 30 digits, as 80 and 230 do.
    return 300 if name in CLOSED else 40


def ld(x):
    return mp.nstr(x, 25, min_fixed=1, max_fixed=0) + "L"


def forward_rows(only=None):
    for name, (f, guess) in tf.TASKS.items():
        if guess is None or (only and name not in only):  # the tasks with K, below
            continue
        mp.mp.dps = digits(name)
        for d in GRID:
            pc, err, slope = f(mp.mpf(d), None)
            yield name, 0, d, pc, err, slope
    mp.mp.dps = 45
    for k, d in DOUBLE_MAFC if not only or "double-mafc" in only else []:
        pc, err, slope = tf.TASKS["double-mafc"][0](mp.mpf(d), k)
        yield "double-mafc", k, d, pc, err, slope
    mp.mp.dps = 20
    for k, d in MATCH_TO_SAMPLE if not only or "match-to-sample" in only else []:
        pc, err, slope = tf.match_to_sample(mp.mpf(d), k)
        print(f"match-to-sample K={k} d'={d}", file=sys.stderr)
        yield "match-to-sample", k, d, pc, err, slope


def large_k_rows():
    mp.mp.dps = 20
    for k, d in MATCH_TO_SAMPLE_LARGE_K:
        pc, err, slope = tf.match_to_sample_graded(mp.mpf(d), k)
        print(f"match-to-sample K={k} d'={d}", file=sys.stderr)
        yield "match-to-sample", k, d, pc, err, slope


def excess_rows():
    mp.mp.dps = 30
    for k, d in MATCH_TO_SAMPLE_EXCESS:
        pc, _, _ = tf.match_to_sample_graded(mp.mpf(d), k)
        print(f"match-to-sample excess K={k} d'={d}", file=sys.stderr)
        yield k, d, pc - mp.mpf(1) / k


def solve(f, log_target, on_error_rate, p_g, coarse):
    """d' whose log(1 - Pc) or log(Pc - p_g) is log_target: bisection at
    `coarse` digits (enough to tell the sign) to a bracket of 1e-2, then
    Newton's steps with the slope at the working precision."""
    def g(d):
        pc, err, slope = f(d, None)
        if on_error_rate:
            return mp.log(err) - log_target, -slope / err
        return mp.log(pc - p_g) - log_target, slope / (pc - p_g)
    lo, hi = mp.mpf(0), mp.mpf(120)
    if not on_error_rate:
        lo = mp.mpf(1e-12)
    with mp.workdps(coarse):
        while hi - lo > mp.mpf(1e-2) * hi:
            mid = (lo + hi) / 2
            if (g(mid)[0] > 0) != on_error_rate:
                hi = mid
            else:
                lo = mid
    root = (lo + hi) / 2
    for _ in range(20):
        h, slope = g(root)
        root -= h / slope
        if not lo < root < hi:
            raise RuntimeError(f"Newton's step left the bracket [{lo}, {hi}] at {root}")
        if abs(h / slope) < mp.mpf(10) ** -30 * root:
            break
    else:
        raise RuntimeError(f"no root to 30 digits after 20 steps near d' = {root}")
    assert abs(g(root)[0]) < mp.mpf(10) ** (-25), (lo, hi, root)
    return root


def inverse_rows(only=None):
    for name, (f, p_g) in tf.TASKS.items():
        if p_g is None or (only and name not in only):  # a task with K: held to the forward rows' round trips
            continue
        # 1 - Pc down to 1e-300 by subtraction in the closed forms; the
        # integrals give it directly, so 20 digits tell the bracket's sign.
        mp.mp.dps = 450 if name in CLOSED else digits(name)
        coarse = mp.mp.dps if name in CLOSED else 20
        p_g = mp.mpf(1) / p_g
        for offset in PC_OFFSETS:
            pc = float(p_g + offset)  # the double the test passes
            yield name, False, pc, solve(f, mp.log(mp.mpf(pc) - p_g), False, p_g, coarse)
        for pc in PCS:
            yield name, False, pc, solve(f, mp.log(1 - mp.mpf(pc)), True, p_g, coarse)
        for err in ERROR_RATES:
            yield name, True, err, solve(f, mp.log(mp.mpf(err)), True, p_g, coarse)
        print(f"inverse {name}", file=sys.stderr)


# (d', c) of the biased ABX rates: unbiased, either bias, near d' = 0, and
# rates within 1e-12 of 0 or 1 (the mirrored side, H + F > 1, included).
ABX_RATES = [(1.0, 0.0), (1.5, 0.4), (1.5, -0.4), (0.05, 0.2), (3.0, 1.0), (3.0, -2.0),
             (6.0, 0.5), (10.0, -1.0), (0.5, 2.5), (14.0, 3.0), (20.0, 8.0)]


def abx_rates(d, c, sigma):
    """(H, 1 - H, F) of ABX with a bias on "X = A": the order of the
    standards right with q = Phi(d/sqrt 2); "X = A" when X's projection on
    A's judged class, N(+-d/2, sigma^2), exceeds c."""
    q, nq = Phi(d / mp.sqrt(2)), Phi(-d / mp.sqrt(2))
    a, b = (d / 2 - c) / sigma, (-d / 2 - c) / sigma
    return q * Phi(a) + nq * Phi(b), q * Phi(-a) + nq * Phi(-b), q * Phi(b) + nq * Phi(a)


def rates_rows():
    mp.mp.dps = 50
    for name, sigma in (("abx", mp.sqrt(mp.mpf(3) / 2)), ("abx-io", mp.mpf(1))):
        for d, c in ABX_RATES:
            h, _, f = abx_rates(mp.mpf(d), mp.mpf(c), sigma)
            h, f = float(h), float(f)  # the doubles the test passes

            def g(x, y):
                _, miss, fa = abx_rates(x, y, sigma)
                return [mp.log(miss) - mp.log(1 - mp.mpf(h)), mp.log(fa) - mp.log(mp.mpf(f))]
            root = mp.findroot(g, (mp.mpf(d), mp.mpf(c)))
            assert max(abs(v) for v in g(*root)) < mp.mpf(10) ** -40
            yield name, h, f, root[0], root[1]


# Rates read through Pc_max = Phi((z(H) - z(F))/2) and the unbiased task's
# inverse of it (the convention of Macmillan & Creelman and psyphy).
PCMAX_RATES = [(0.75, 0.3), (0.8, 0.3), (0.6, 0.45), (0.99, 0.02), (0.999999, 0.4),
               (0.52, 0.5), (0.3, 0.01)]


def pcmax_rows():
    mp.mp.dps = 50
    for name, task in (("same-different-io-pcmax", "same-different-io"),
                       ("abx-pcmax", "abx"), ("abx-io-pcmax", "abx-io")):
        for h, f in PCMAX_RATES:
            zh = mp.sqrt(2) * mp.erfinv(2 * mp.mpf(h) - 1)
            zf = mp.sqrt(2) * mp.erfinv(2 * mp.mpf(f) - 1)
            err = Phi(-(zh - zf) / 2)
            form = tf.TASKS[task][0]
            d = mp.findroot(lambda x: mp.log(form(x, None)[1]) - mp.log(err), mp.mpf(1))
            assert abs(form(d, None)[1] / err - 1) < mp.mpf(10) ** -40
            yield name, h, f, d, -(zh + zf) / 2


def write_table(path, header, rows, only):
    """Writes the table, or with `only` replaces those tasks' rows in it and
    keeps the others'."""
    lines = header + rows
    if only:
        with open(path) as f:
            kept = [line.rstrip("\n") for line in f if line.startswith("{")]
        kept = [line for line in kept if line.split('"')[1] not in only]
        lines = header + kept + rows
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    """./make_reference.py [forward|large-k|excess|inverse|rates] [--only TASK,...]: every
    table, or some; with --only, the rows of those tasks alone are written
    again (in forward and inverse)."""
    args = sys.argv[1:]
    only = None
    if "--only" in args:
        i = args.index("--only")
        only = set(args[i + 1].split(","))
        del args[i:i + 2]
    which = args or ["forward", "large-k", "excess", "inverse", "rates"]
    assert tf.sorted_split_is_tightest()
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
    if "forward" in which:
        write_table(os.path.join(folder, "tasks_reference.inc"),
                    ["// Written by make_reference.py; do not edit.",
                     "// {task, K (0 without), d', Pc, 1 - Pc, dPc/dd'}"],
                    [f'{{"{n}", {k}, {float(d)!r}, {ld(p)}, {ld(e)}, {ld(s)}}},'
                     for n, k, d, p, e, s in forward_rows(only)], only)
    if "large-k" in which:
        lines = ["// Written by make_reference.py; do not edit.",
                 "// {task, K, d', Pc, 1 - Pc, dPc/dd'}: match-to-sample at large K"]
        lines += [f'{{"{n}", {k}, {float(d)!r}, {ld(p)}, {ld(e)}, {ld(s)}}},'
                  for n, k, d, p, e, s in large_k_rows()]
        with open(os.path.join(folder, "match_to_sample_reference.inc"), "w") as f:
            f.write("\n".join(lines) + "\n")
    if "excess" in which:
        lines = ["// Written by make_reference.py; do not edit.",
                 "// {K, d', Pc - 1/K}: match-to-sample near d' = 0"]
        lines += [f'{{{k}, {float(d)!r}, {ld(e)}}},' for k, d, e in excess_rows()]
        with open(os.path.join(folder, "match_to_sample_excess.inc"), "w") as f:
            f.write("\n".join(lines) + "\n")
    if "inverse" in which:
        write_table(os.path.join(folder, "tasks_inverse.inc"),
                    ["// Written by make_reference.py; do not edit.",
                     "// {task, from the error rate?, target, d'}"],
                    [f'{{"{n}", {"true" if e else "false"}, {t!r}, {ld(d)}}},'
                     for n, e, t, d in inverse_rows(only)], only)
    if "rates" in which:
        lines = ["// Written by make_reference.py; do not edit.",
                 "// {model, hit rate, false-alarm rate, d', criterion}"]
        lines += [f'{{"{n}", {h!r}, {f!r}, {ld(d)}, {ld(c)}}},' for n, h, f, d, c in list(rates_rows()) + list(pcmax_rows())]
        with open(os.path.join(folder, "rates_reference.inc"), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
