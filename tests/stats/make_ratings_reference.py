#!/usr/bin/python3
"""Reference values for the ratings design (2 x J tables of sureness
categories), computed independently of the library at 40 digits:

- the maximum-likelihood fits of the equal- and unequal-variance
  cumulative-probit models by Newton's method on mpmath's numerical
  derivatives of the log-likelihood (no analytic gradient), from a start of
  this script's own;
- standard errors from the inverse of the observed information (mpmath's
  numerical Hessian), d_a's and the slope's by the delta method with
  numerical derivatives;
- the profile-likelihood interval of d_a, each bound a root (mpmath's
  secant method) of the profile deviance at the chi-square(1) quantile, each
  profile maximised over the thresholds (and log sigma) by its own Newton
  iterations;
- the AUC and its bounds as Phi(d_a/sqrt 2) at d_a and at its bounds.

    /usr/bin/python3 tests/stats/make_ratings_reference.py > tests/stats/RatingsReference.inc
"""
import mpmath as mp

mp.mp.dps = 40

TABLES = [  # (A row, not-A row), categories from the surest "not A" to the surest "A"
    ([3, 7, 10, 18, 25, 37], [28, 25, 17, 13, 10, 7]),
    ([10, 20, 70], [50, 30, 20]),
    ([5, 0, 15, 30], [30, 0, 12, 8]),
    ([0, 4, 16, 30], [22, 18, 10, 0]),
    ([0, 5, 10, 35], [0, 25, 15, 10]),
    ([12, 38], [35, 15]),
    ([1, 2, 3, 5, 9, 400], [300, 90, 40, 20, 8, 1]),
]
# Rows that overlap in at most one category: d_a is +-inf, and the
# equal-variance profile bounds it on the other side.
NON_OVERLAPPING = [
    ([0, 0, 5, 9], [7, 3, 2, 0]),
    ([0, 0, 5, 9], [7, 3, 0, 0]),
    ([6, 2, 0, 0], [0, 4, 5, 1]),
    ([0, 5, 9], [7, 3, 0]),
]
LEVEL = mp.mpf("0.95")


def used(a, n):
    cats = [j for j in range(len(a)) if a[j] or n[j]]
    return cats, [a[j] for j in cats], [n[j] for j in cats]


def loglik(p, m, n, unequal):
    k = len(m)
    th = [-mp.inf] + list(p[:k - 1]) + [mp.inf]
    mu = p[k - 1]
    sigma = mp.exp(p[k]) if unequal else mp.mpf(1)
    total = mp.mpf(0)
    for j in range(1, k + 1):
        if n[j - 1]:
            total += n[j - 1] * mp.log(mp.ncdf(th[j]) - mp.ncdf(th[j - 1]))
        if m[j - 1]:
            total += m[j - 1] * mp.log(mp.ncdf((th[j] - mu) / sigma) - mp.ncdf((th[j - 1] - mu) / sigma))
    return total


def hessian(f, p):
    d = len(p)
    h = mp.matrix(d, d)
    for i in range(d):
        for k in range(i, d):
            order = [0] * d
            order[i] += 1
            order[k] += 1
            h[i, k] = h[k, i] = mp.diff(f, p, tuple(order))
    return h


def gradient(f, p):
    d = len(p)
    return mp.matrix([mp.diff(f, p, tuple(1 if i == k else 0 for i in range(d))) for k in range(d)])


def maximise(f, start, k):
    """Newton's method on f(*p) from start, keeping p[0] < ... < p[k-2]."""
    p = [mp.mpf(x) for x in start]
    value = f(*p)
    for _ in range(200):
        g = gradient(f, p)
        h = hessian(f, p)
        step = mp.lu_solve(-h, g)
        t = mp.mpf(1)
        while True:
            q = [p[i] + t * step[i] for i in range(len(p))]
            ordered = all(q[i] < q[i + 1] for i in range(k - 2))
            if ordered:
                v = f(*q)
                if v >= value - mp.mpf(10) ** -30:
                    break
            t /= 2
        p, value = q, v
        if max(abs(s) for s in step) < mp.mpf(10) ** -25:
            break
    else:
        raise RuntimeError("no convergence")
    return p, value


def fit(m, n, unequal, start):
    f = lambda *q: loglik(q, m, n, unequal)
    p, value = maximise(f, start, len(m))
    cov = (-hessian(f, p)) ** -1
    return p, value, cov


def da_interval(m, n, unequal, p, value, da, da_se):
    """The profile-likelihood interval of d_a: the roots of
    2 (l_max - max l at d_a held) = chi-square(1) quantile, each profile
    maximised over the thresholds (and s = log sigma, with
    mu = d_a sqrt((1 + sigma^2)/2)) by its own Newton iterations."""
    k = len(m)
    limit = 2 * mp.erfinv(LEVEL) ** 2
    last = list(p[:k - 1]) + ([p[k]] if unequal else [])

    def profile(held, start):
        def f(*q):
            th = list(q[:k - 1])
            if unequal:
                return loglik(th + [held * mp.sqrt((1 + mp.exp(2 * q[k - 1])) / 2), q[k - 1]],
                              m, n, True)
            return loglik(th + [held], m, n, False)
        return maximise(f, start, k)

    def deviance(held):
        try:
            q, v = profile(held, last)
        except RuntimeError:
            # Newton's method from too far: walk there from the estimate.
            q = list(p[:k - 1]) + ([p[k]] if unequal else [])
            for i in range(1, 9):
                q, v = profile(da + (held - da) * i / 8, q)
        last[:] = q
        return 2 * (value - v) - limit

    z = mp.sqrt(limit)
    lower = mp.findroot(deviance, (da - z * da_se, da - 1.1 * z * da_se), solver="secant", tol=mp.mpf(10) ** -28)
    last[:] = list(p[:k - 1]) + ([p[k]] if unequal else [])
    upper = mp.findroot(deviance, (da + z * da_se, da + 1.1 * z * da_se), solver="secant", tol=mp.mpf(10) ** -28)
    return lower, upper


def start_values(m, n):
    k = len(m)
    nt, mt = sum(n), sum(m)
    th, ds, cn, cm = [], [], 0, 0
    for i in range(k - 1):
        cn += n[i]
        cm += m[i]
        zn = mp.sqrt(2) * mp.erfinv(2 * (cn + mp.mpf(1) / 2) / (nt + 1) - 1)
        zm = mp.sqrt(2) * mp.erfinv(2 * (cm + mp.mpf(1) / 2) / (mt + 1) - 1)
        th.append(zn)
        ds.append(zn - zm)
    for i in range(1, len(th)):
        th[i] = max(th[i], th[i - 1] + mp.mpf("0.001"))
    return th + [sum(ds) / len(ds)]


def expand(values, cats, J):
    out = []
    for j in range(J - 1):
        if j < cats[0]:
            out.append(-mp.inf)
        elif j >= cats[-1]:
            out.append(mp.inf)
        else:
            i = max(i for i in range(len(cats)) if cats[i] <= j)
            out.append(values[i])
    return out


def num(x):
    if x == mp.inf:
        return "kInf"
    if x == -mp.inf:
        return "-kInf"
    if x != x:
        return "kNaN"
    return mp.nstr(x, 20)


def arr(xs):
    return "{" + ", ".join(num(x) for x in xs) + "}"


def model(p, value, cov, k, unequal, J, cats, m, n):
    z = mp.sqrt(2) * mp.erfinv(LEVEL)
    mu = p[k - 1]
    if unequal:
        s = p[k]
        da_f = lambda mu_, s_: mu_ * mp.sqrt(2 / (1 + mp.exp(2 * s_)))
        gmu, gs = mp.diff(lambda x: da_f(x, s), mu), mp.diff(lambda x: da_f(mu, x), s)
        da = da_f(mu, s)
        da_se = mp.sqrt(gmu ** 2 * cov[k - 1, k - 1] + 2 * gmu * gs * cov[k - 1, k] + gs ** 2 * cov[k, k])
        sigma = mp.exp(s)
        sigma_se = sigma * mp.sqrt(cov[k, k])
        slope, slope_se = 1 / sigma, mp.sqrt(cov[k, k]) / sigma
    else:
        da, da_se, sigma, sigma_se, slope, slope_se = mu, mp.sqrt(cov[k - 1, k - 1]), 1, 0, 1, 0
    da_lo, da_hi = da_interval(m, n, unequal, p, value, da, da_se)
    auc = mp.ncdf(da / mp.sqrt(2))
    lo = mp.ncdf(da_lo / mp.sqrt(2))
    hi = mp.ncdf(da_hi / mp.sqrt(2))
    th = expand(p[:k - 1], cats, J)
    se = [mp.nan if abs(t) == mp.inf else x
          for t, x in zip(th, expand([mp.sqrt(cov[i, i]) for i in range(k - 1)], cats, J))]
    return "{%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s}" % (
        num(mu), num(mp.sqrt(cov[k - 1, k - 1])), num(sigma), num(sigma_se), num(da), num(da_se),
        num(da_lo), num(da_hi),
        num(slope), num(slope_se), num(auc), num(lo), num(hi), num(value), arr(th), arr(se))


def finite_bound(a, n):
    """The finite bound of d_a's equal-variance profile interval for rows
    that do not overlap: the root of 2 (l_sup - max over the thresholds at
    d_a held) = chi-square(1) quantile, l_sup the rows' own proportions."""
    cats, m, nn = used(a, n)
    k = len(m)
    sup = sum(c * mp.log(mp.mpf(c) / sum(m)) for c in m if c) + \
        sum(c * mp.log(mp.mpf(c) / sum(nn)) for c in nn if c)
    limit = 2 * mp.erfinv(LEVEL) ** 2
    above = max(j for j in range(k) if nn[j]) <= min(j for j in range(k) if m[j])
    last = [mp.mpf(j) - (k - 2) / mp.mpf(2) for j in range(k - 1)]

    def deviance(held):
        f = lambda *q: loglik(list(q) + [held], m, nn, False)
        q, v = maximise(f, last, k)
        last[:] = q
        return 2 * (sup - v) - limit

    guess = 2 if above else -2
    return mp.findroot(deviance, (guess, guess * mp.mpf("1.1")), solver="secant",
                       tol=mp.mpf(10) ** -28)


def main():
    print("// Generated by make_ratings_reference.py; do not edit.")
    print("inline const RatingsCase kRatingsCases[] = {")
    for a, n in TABLES:
        J = len(a)
        cats, mm, nn = used(a, n)
        k = len(mm)
        pe, ve, ce = fit(mm, nn, False, start_values(mm, nn))
        eq = model(pe, ve, ce, k, False, J, cats, mm, nn)
        if k >= 3:
            pu, vu, cu = fit(mm, nn, True, list(pe) + [0])
            un = model(pu, vu, cu, k, True, J, cats, mm, nn)
            stat = 2 * (vu - ve)
            pval = mp.erfc(mp.sqrt(stat / 2))
        else:
            un = "{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, {}, {}}"
            stat = pval = mp.nan
        print("    {%s, %s, %s, %s, %s, %s}," % (arr(a), arr(n), eq, un, num(stat), num(pval)))
    print("};")
    print("inline const NonOverlappingCase kNonOverlappingCases[] = {")
    for a, n in NON_OVERLAPPING:
        print("    {%s, %s, %s}," % (arr(a), arr(n), num(finite_bound(a, n))))
    print("};")


main()
