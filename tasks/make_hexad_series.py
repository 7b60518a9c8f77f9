#!/usr/bin/python3
"""Prints the coefficients of hexad's Pc as a series in d'^2 near 0, the
array kSeries of tasks/Hexad.cpp:

  Pc(d') = 1/10 + sum_k c_k d'^(2k),
  c_k = 6 * integral phi(x) Phi(x)^2 a_2k(-x) dx,

where a_n(y) is the coefficient of d^n in Phi(y + d)^3 (the cube of the
Taylor series Phi(y + d) = Phi(y) + sum_n d^n/n! (-1)^(n-1) He_(n-1)(y) phi(y)),
integrated by mpmath at 40 digits.  Run with Debian's /usr/bin/python3.
"""
import functools

import mpmath as mp

mp.mp.dps = 40
TERMS = 16
N = 2 * TERMS


def hermite_e(n, y):
    a, b = mp.mpf(1), y
    if n == 0:
        return a
    for k in range(1, n):
        a, b = b, y * b - k * a
    return b


@functools.lru_cache(maxsize=None)
def cube_coefficients(y):
    y = mp.mpf(y)
    pdf = mp.npdf(y)
    s = [mp.ncdf(y)] + [(-1) ** (n - 1) * hermite_e(n - 1, y) * pdf / mp.factorial(n)
                        for n in range(1, N + 1)]
    s2 = [mp.fsum(s[i] * s[n - i] for i in range(n + 1)) for n in range(N + 1)]
    return [mp.fsum(s2[i] * s[n - i] for i in range(n + 1)) for n in range(N + 1)]


def main():
    for k in range(1, TERMS + 1):
        c = mp.quad(lambda x: 6 * mp.npdf(x) * mp.ncdf(x) ** 2 * cube_coefficients(-x)[2 * k],
                    [-mp.inf, -4, 0, 4, mp.inf])
        print("    " + mp.nstr(c, 21, min_fixed=1, max_fixed=0) + ",")


if __name__ == "__main__":
    main()
