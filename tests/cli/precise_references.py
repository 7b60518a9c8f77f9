#!/usr/bin/python3
"""Reference values for the precise model's command-line tests
(PreciseModelTest.cpp), computed with mpmath at 50 significant digits.
Every d' given is a double exactly.

K = 2 has the closed form Pc = Phi(d'/sqrt 2), so 1 - Pc = Phi(-d'/sqrt 2)
and d' = sqrt 2 * Phi^-1(Pc); other K integrate
Pc = int phi(x - d') Phi(x)^(K-1) dx by mpmath's tanh-sinh quadrature, split
at the integrand's mode.  Run: /usr/bin/python3 precise_references.py
"""
import mpmath as mp

mp.mp.dps = 50


def Phi(x):
    return mp.ncdf(x)


def pc(k, d):
    if k == 2:
        return Phi(d / mp.sqrt(2))
    f = lambda x: mp.npdf(x - d) * Phi(x) ** (k - 1)
    return mp.quad(f, [-mp.inf, d - 5, d, d + 5, mp.inf])


def error_rate(k, d):
    if k == 2:
        return Phi(-d / mp.sqrt(2))
    f = lambda x: mp.npdf(x - d) * (1 - Phi(x) ** (k - 1))
    return mp.quad(f, [-mp.inf, d - 5, d, d + 5, mp.inf])


def dprime_k2(text):
    # The engine receives the double nearest to the typed Pc, and near 1 the
    # few units of rounding in it move d' in the tenth digit: the reference is
    # d' for that double.  sqrt 2 * Phi^-1(p), Phi^-1(p) = sqrt 2 * erfinv(2p - 1).
    p = mp.mpf(float(text))
    return 2 * mp.erfinv(2 * p - 1)


def show(x):
    return mp.nstr(x, 20)


print("// Pc (K, d')")
for k, d in [(2, 1), (2, -1), (2, "0.5"), (2, 3), (4, 1), (10, 2), (1000, 3)]:
    print(f'{{{k}, "{d}", "{show(pc(k, mp.mpf(d)))}"}},')
print("// 1 - Pc (K, d')")
for k, d in [(2, 8), (2, 20), (4, 6), (2, 1)]:
    print(f'{{{k}, "{d}", "{show(error_rate(k, mp.mpf(d)))}"}},')
# The quadrature checked against a second split of the line.
for k, d in [(4, 1), (10, 2), (1000, 3)]:
    f = lambda x: mp.npdf(x - d) * Phi(x) ** (k - 1)
    assert abs(pc(k, mp.mpf(d)) - mp.quad(f, [-mp.inf, -3, 0, 3, 7, mp.inf])) < mp.mpf("1e-30")
print("// d' for K = 2 (Pc)")
for p in ["0.01", "0.038", "0.99999999999", "0.76"]:
    print(f'{{2, "{p}", "{show(dprime_k2(p))}"}},')
