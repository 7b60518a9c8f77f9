#!/usr/bin/python3
"""Prints the coefficients of two-out-of-five's Pc (plain and forgiving) as
series in d'^2 near 0, the arrays kSeries of tasks/TwoOutOfFive.cpp:

  Pc(d') = p_g + sum_k c_k d'^(2k).

Each way's integrand (tasks/TwoOutOfFive.cpp) is a product of factors of
the A class, which do not depend on d', and of the B class, whose Taylor
series in d are

  phi(y - d) = phi(y) sum_n He_n(y) d^n/n!,
  Phi(y - d) = Phi(y) - phi(y) sum_(n>=1) He_(n-1)(y) d^n/n!,
  Phi(d - t) = Phi(-t) + phi(t) sum_(n>=1) He_(n-1)(t) d^n/n!;

the products are formed as polynomials in d at every node of a composite
Gauss-Legendre rule over m in [-14, 14], h in [0, 20] (40-point rules on
panels of width 1, in double precision with NumPy), and Pc(d') = U(d') +
U(-d') keeps the even powers, twice.  Run with /usr/bin/python3.
"""
import math

import numpy as np

TERMS = 8
N = 2 * TERMS


def hermite_e(n, y):
    a, b = np.ones_like(y), y
    if n == 0:
        return a
    for k in range(1, n):
        a, b = b, y * b - k * a
    return b


def series(kind, y, pdf, cdf):
    """Coefficients of d^0..d^N: 'pdf' phi(y - d), 'cdf' Phi(y - d), 'sf' Phi(d - y)."""
    out = np.zeros((N + 1,) + y.shape)
    for n in range(N + 1):
        f = 1.0 / math.factorial(n)
        if kind == "pdf":
            out[n] = pdf * hermite_e(n, y) * f
        elif n == 0:
            out[n] = cdf if kind == "cdf" else 1.0 - cdf
        else:
            out[n] = (-1.0 if kind == "cdf" else 1.0) * pdf * hermite_e(n - 1, y) * f
    return out


def mul(a, b):
    out = np.zeros_like(a)
    for i in range(N + 1):
        for j in range(N + 1 - i):
            out[i + j] += a[i] * b[j]
    return out


def const(x):
    out = np.zeros((N + 1,) + x.shape)
    out[0] = x
    return out


def main():
    from math import erf, sqrt, pi
    x, w = np.polynomial.legendre.leggauss(40)
    ms = np.concatenate([a + 0.5 + 0.5 * x for a in range(-14, 14)])
    wm = np.concatenate([0.5 * w for _ in range(-14, 14)])
    hs = np.concatenate([a + 0.5 + 0.5 * x for a in range(0, 20)])
    wh = np.concatenate([0.5 * w for _ in range(0, 20)])
    m, h = np.meshgrid(ms, hs, indexing="ij")
    weight = np.outer(wm, wh)
    t, s = m + h, m - h
    pdf = lambda y: np.exp(-0.5 * y * y) / sqrt(2 * pi)
    cdf = np.vectorize(lambda y: 0.5 * math.erfc(-y / sqrt(2)))
    fAm, fAt, FAs, SAt = const(pdf(m)), const(pdf(t)), const(cdf(s)), const(cdf(-t))
    fBm = series("pdf", m, pdf(m), None)
    fBt = series("pdf", t, pdf(t), None)
    SBt = series("sf", t, pdf(t), cdf(t))
    FBs = series("cdf", s, pdf(s), cdf(s))
    bb = 2 * mul(fBt, SBt)
    aa = 2 * mul(fAt, SAt)
    ab = mul(fAt, SBt) + mul(SAt, fBt)
    u = 3 * mul(mul(fBm, bb), mul(FAs, FAs))
    xc = 6 * mul(mul(fAm, ab), mul(FBs, FBs))
    xd = 3 * mul(mul(fBm, aa), mul(FBs, FBs))
    for name, f in (("two-out-of-five", u), ("two-out-of-five-forgiving", u + xc + xd)):
        c = [(f[n] * weight).sum() for n in range(N + 1)]
        print(f"// {name}: p_g = {2 * c[0]!r}")
        for k in range(1, TERMS + 1):
            print(f"    {2 * c[2 * k]!r},")


if __name__ == "__main__":
    main()
