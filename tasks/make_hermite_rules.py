#!/usr/bin/python3
"""Writes tasks/HermiteRules.h: Gauss rules for the weight of the standard
normal density, over the whole line and over [0, inf), by Golub-Welsch in
mpmath at high precision (the half-line recurrence from its moments
2^((k-1)/2) Gamma((k+1)/2) by the Chebyshev algorithm, whose loss of digits
the working precision of 60 + 3N digits absorbs).

Run with Debian's /usr/bin/python3 (mpmath): tasks/make_hermite_rules.py
"""
import os

import mpmath as mp

SIZES = (32, 40, 48, 56, 64)


def jacobi_rule(a, b, mass):
    """Nodes and weights from the recurrence x p_k = p_(k+1) + a_k p_k + b_k p_(k-1)."""
    n = len(a)
    j = mp.matrix(n, n)
    for i in range(n):
        j[i, i] = a[i]
        if i + 1 < n:
            j[i, i + 1] = j[i + 1, i] = mp.sqrt(b[i + 1])
    e, q = mp.eigsy(j)
    return [e[i] for i in range(n)], [mass * q[0, i] ** 2 for i in range(n)]


def whole_line(n):
    return jacobi_rule([mp.mpf(0)] * n, [mp.mpf(k) for k in range(n)], mp.mpf(1))


def half_line(n):
    # Moments of exp(-x^2/2) on [0, inf); the rule is rescaled by 1/sqrt(2 pi).
    m = 2 * n
    mom = [mp.mpf(2) ** (mp.mpf(k - 1) / 2) * mp.gamma(mp.mpf(k + 1) / 2) for k in range(m)]
    a, b = [mp.mpf(0)] * n, [mp.mpf(0)] * n
    prev, cur = [mp.mpf(0)] * m, mom[:]
    a[0], b[0] = mom[1] / mom[0], mom[0]
    for k in range(1, n):
        new = [mp.mpf(0)] * m
        for l in range(k, m - k):
            new[l] = cur[l + 1] - a[k - 1] * cur[l] - b[k - 1] * prev[l]
        a[k] = new[k + 1] / new[k] - cur[k] / cur[k - 1]
        b[k] = new[k] / cur[k - 1]
        prev, cur = cur, new
    return jacobi_rule(a, b, mom[0] / mp.sqrt(2 * mp.pi))


def table(name, xs, ws):
    def row(values):
        return ",\n    ".join(", ".join(repr(float(v)) for v in values[i:i + 4])
                              for i in range(0, len(values), 4))
    return (f"inline constexpr double {name}X[] = {{\n    {row(xs)}}};\n"
            f"inline constexpr double {name}W[] = {{\n    {row(ws)}}};\n")


def main():
    out = ["// Written by tasks/make_hermite_rules.py; do not edit.",
           "// Gauss rules for the standard normal density: kWholeN over the whole",
           "// line (weights sum to 1), kHalfN over [0, inf) (weights sum to 1/2).",
           "#pragma once", "", "namespace mafc::tasks {", ""]
    for n in SIZES:
        mp.mp.dps = 60 + 3 * n
        out.append(table(f"kWhole{n}", *whole_line(n)))
        out.append(table(f"kHalf{n}", *half_line(n)))
    out.append("}  // namespace mafc::tasks")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "HermiteRules.h")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
