"""The forced-choice tasks' Pc, written directly from their textbook forms in
mpmath, for the reference tables of the tasks library.

These are the forms users find in the literature (and in the library's
README section), not the library's own reductions (Owen's T for triangle and
tetrad, the product of erf values for the two-decision tasks): agreement
between the two is the check of those reductions.  Every function takes d'
as an mpf and returns (Pc, 1 - Pc, dPc/dd'), 1 - Pc from its own integral
where Pc is an integral, so that the far tail keeps its digits.
"""
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
import mpmath_sdt  # noqa: E402

Phi = mp.ncdf


def phi(x):
    return mp.npdf(x)


def two_decisions(a, b):
    """Pc = Phi(a d)Phi(b d) + Phi(-a d)Phi(-b d) and its complement."""
    def pc(d):
        return Phi(a * d) * Phi(b * d) + Phi(-a * d) * Phi(-b * d)

    def err(d):
        return Phi(a * d) * Phi(-b * d) + Phi(-a * d) * Phi(b * d)

    return lambda d: (pc(d), err(d), mp.diff(pc, d))


def duo_trio(d):
    # 1 - Phi(d/sqrt2) - Phi(d/sqrt6) + 2 Phi(d/sqrt2) Phi(d/sqrt6), evaluated
    # at the working precision the caller set (high enough for the tails).
    def pc(x):
        a, b = Phi(x / mp.sqrt(2)), Phi(x / mp.sqrt(6))
        return 1 - a - b + 2 * a * b
    p = pc(d)
    return p, 1 - p, mp.diff(pc, d)


abx = two_decisions(1 / mp.sqrt(2), 1 / mp.sqrt(6))
abx_io = two_decisions(1 / mp.sqrt(2), mp.mpf(1) / 2)
same_different_io = two_decisions(mp.mpf(1) / 2, mp.mpf(1) / 2)


def _around(points, peak, width):
    """The breakpoints plus a fine grid of +-12 widths around a narrow peak
    of the integrand, so that the quadrature cannot step over the peak where
    the far tail's whole mass sits."""
    grid = [peak + width * k for k in range(-12, 13)]
    return sorted(set([p for p in points] + [g for g in grid if g > points[0]]))


def _quad(f, pts):
    """The integral of f over the breakpoints, with f divided by its largest
    value at them: mpmath's quad stops on an absolute error of one unit of
    the working precision, so an integral of 1e-300 would stop at once with
    a wrong value; scaled, 40 digits give the far tails as well as 80."""
    scale = max(abs(f(p)) for p in pts if mp.isfinite(p))
    if scale == 0:
        return mp.mpf(0)
    return scale * mp.quad(lambda x: f(x) / scale, pts)


def triangle(d):
    # P(|W| > sqrt3 |V|), W ~ N(delta, 1), V ~ N(0, 1): the integral over V > 0.
    # Pc = 2 Int_0^inf phi(x) [Phi(-s3 x + delta) + Phi(-s3 x - delta)] dx is
    # 1 minus the error's integral below (2 Int_0^inf phi = 1), which keeps
    # its digits in the far tail.
    delta = d * mp.sqrt(mp.mpf(2) / 3)
    s3 = mp.sqrt(3)
    pts = [0, delta / 4, delta / 2, delta / s3, delta, delta + 10, mp.inf]
    pts = sorted(set(pts))
    # The error's and the slope's mass: phi(x) phi(s3 x - delta) peaks at
    # x = s3 delta / 4 with width 1/2.
    pts = _around(pts, s3 * delta / 4, mp.mpf(1) / 2)
    err = 2 * _quad(lambda x: phi(x) * (Phi(s3 * x - delta) - Phi(-s3 * x - delta)), pts)
    slope = 2 * mp.sqrt(mp.mpf(2) / 3) * _quad(
        lambda x: phi(x) * (phi(-s3 * x + delta) - phi(-s3 * x - delta)), pts)
    return 1 - err, err, slope


def tetrad(d):
    # 1 - Pc = 2 Int phi(z) [2 Phi(z) Phi(z - d) - Phi(z - d)^2] dz.
    pts = sorted(set([-mp.inf, -10, 0, d / 4, d / 2, 3 * d / 4, d, d + 10, mp.inf]))
    # Far out the error's mass phi(z) Phi(z - d) sits at z = d/2, width 1/sqrt2.
    pts = _around(pts, d / 2, 1 / mp.sqrt(2))
    err = 2 * _quad(lambda z: phi(z) * (2 * Phi(z) * Phi(z - d) - Phi(z - d) ** 2), pts)
    slope = 4 * _quad(lambda z: phi(z) * phi(z - d) * (Phi(z) - Phi(z - d)), pts)
    return 1 - err, err, slope


def dual_pair(d):
    # 4IAX, differencing: the pair whose difference is larger in absolute
    # value is called the different one.  A = D1/sqrt2 ~ N(mu, 1), mu =
    # d/sqrt2, of the different pair and B = D2/sqrt2 ~ N(0, 1) of the same
    # pair; right when |A| > |B|, integrated over |B| = b:
    #   Pc = 2 Int_0^inf phi(b) [Phi(mu - b) + Phi(-mu - b)] db,
    # the error P(|A| < b) = Phi(b - mu) - Phi(-b - mu) on its own, and the
    # slope dPc/dd' differentiated under the integral.  Written from the rule,
    # not from the closed form the library uses.
    mu = d / mp.sqrt(2)
    pts = sorted(set([0, mu / 2, mu, mu + 10, mp.inf]))
    # The error's and the slope's mass: phi(b) phi(b - mu) peaks at mu/2,
    # width 1/sqrt2.
    pts = _around(pts, mu / 2, 1 / mp.sqrt(2))
    err = 2 * _quad(lambda b: phi(b) * (Phi(b - mu) - Phi(-b - mu)), pts)
    slope = mp.sqrt(2) * _quad(lambda b: phi(b) * (phi(mu - b) - phi(mu + b)), pts)
    return 1 - err, err, slope


def mafc(d, k):
    """m-AFC from the shared integrands of the precise engine's references."""
    return mpmath_sdt.pc(k, d), mpmath_sdt.error_rate(k, d), mpmath_sdt.slope(k, d)


def double(single):
    """The task run twice, right when both runs are: Pc = p^2, 1 - Pc =
    1 - (1 - e)^2 = e (2 - e), dPc/dd' = 2 p p'."""
    def f(d, k):
        p, e, s = single(d, k)
        return p * p, e * (2 - e), 2 * p * s
    return f


def _pieces(lo, hi, width):
    count = max(1, int(mp.ceil((hi - lo) / width)))
    return [(lo + (hi - lo) * i / count, lo + (hi - lo) * (i + 1) / count) for i in range(count)]


def match_to_sample(d, k, nodes=24, width=1.5):
    """Sample s and matching comparison t from class 0, k - 1 foils from class
    d; right when every foil is farther from s than t is:

        Pc = Int Int phi(s) phi(t) G(s, |t - s|)^(k-1) ds dt,
        G(s, r) = 1 - Phi(s + r - d) + Phi(s - r - d),

    summed with composite Gauss-Legendre rules over s in [-10, max(10, d/3 + 8)]
    and t in [-T, T], T = max(10, sqrt(100 + d^2/6)), split at t = s (the kink
    of |t - s|); Pc, 1 - Pc and the slope (differentiated under the integral)
    from the same nodes.  Beyond T, phi(s) phi(t) is below e^-50 of the
    error's mass e^(-d^2/12) whatever the foils do (at large d' the error's
    integrand reaches out to t = -T, where a foil's chance of falling inside
    tends to 1)."""
    n = k - 1
    xs, ws = _legendre(nodes)
    pc = err = slope = mp.mpf(0)
    s_hi = max(mp.mpf(10), d / 3 + 8)
    t_end = max(mp.mpf(10), mp.sqrt(100 + d * d / 6))
    for (a, b) in _pieces(mp.mpf(-10), s_hi, width):
        for x, w in zip(xs, ws):
            s = (a + b) / 2 + (b - a) / 2 * x
            ws_ = w * (b - a) / 2 * phi(s)
            cuts = [p for p in _pieces(-t_end, s, width) if p[1] > p[0]] + \
                   [p for p in _pieces(s, t_end, width) if p[1] > p[0]] if -t_end < s < t_end \
                   else _pieces(-t_end, t_end, width)
            for (c, e) in cuts:
                for y, v in zip(xs, ws):
                    t = (c + e) / 2 + (e - c) / 2 * y
                    wt = ws_ * v * (e - c) / 2 * phi(t)
                    r = abs(t - s)
                    inside = Phi(s + r - d) - Phi(s - r - d)
                    g = 1 - inside
                    pc += wt * g ** n
                    err += wt * (-mp.expm1(n * mp.log1p(-inside)))
                    slope += wt * n * g ** (n - 1) * (phi(s + r - d) - phi(s - r - d))
    return pc, err, slope


def match_to_sample_graded(d, k, nodes=24, width=1.5):
    """match_to_sample for large K: the same sums, with the pieces of t
    beside t = s graded.  G^n falls from 1 to 0 over r = |t - s| of about
    h = 1/(2 n phi(s - d)) (the chance that a foil lands within r of s is
    2 r phi(s - d) for small r), far below a piece of 1.5 at large K: the
    pieces next to s are h, h, 2h, 4h, ... until they reach `width`, and the
    rest of each side is cut as before."""
    n = k - 1
    xs, ws = _legendre(nodes)
    pc = err = slope = mp.mpf(0)
    s_hi = max(mp.mpf(10), d / 3 + 8)
    t_end = max(mp.mpf(10), mp.sqrt(100 + d * d / 6))
    for (a, b) in _pieces(mp.mpf(-10), s_hi, width):
        for x, w in zip(xs, ws):
            s = (a + b) / 2 + (b - a) / 2 * x
            ws_ = w * (b - a) / 2 * phi(s)
            h = 1 / (2 * n * phi(s - d))
            cuts = []
            for sign, end in ((-1, -t_end), (1, t_end)):
                edge, step, count = s, h, 0
                while step < width and sign * (end - edge) > width:
                    cuts.append(tuple(sorted((edge, edge + sign * step))))
                    edge += sign * step
                    count += 1
                    if count > 1:
                        step *= 2
                if sign * (end - edge) > 0:
                    cuts += [p for p in _pieces(min(edge, end), max(edge, end), width)]
            for (c, e) in cuts:
                for y, v in zip(xs, ws):
                    t = (c + e) / 2 + (e - c) / 2 * y
                    wt = ws_ * v * (e - c) / 2 * phi(t)
                    r = abs(t - s)
                    inside = Phi(s + r - d) - Phi(s - r - d)
                    g = 1 - inside
                    pc += wt * g ** n
                    err += wt * (-mp.expm1(n * mp.log1p(-inside)))
                    slope += wt * n * g ** (n - 1) * (phi(s + r - d) - phi(s - r - d))
    return pc, err, slope


def _legendre(n):
    xs, ws = [], []
    for i in range(1, n + 1):
        x = mp.cos(mp.pi * (i - mp.mpf(1) / 4) / (n + mp.mpf(1) / 2))
        for _ in range(100):
            p0, p1 = mp.mpf(1), x
            for j in range(2, n + 1):
                p0, p1 = p1, ((2 * j - 1) * x * p1 - (j - 1) * p0) / j
            dp = n * (x * p1 - p0) / (x * x - 1)
            dx = p1 / dp
            x -= dx
            if abs(dx) < mp.mpf(10) ** (-mp.mp.dps - 2):
                break
        xs.append(x)
        ws.append(2 / ((1 - x * x) * dp * dp))
    return xs, ws


TASKS = {
    "duo-trio": (lambda d, k: duo_trio(d), 2),
    "triangle": (lambda d, k: triangle(d), 3),
    "tetrad": (lambda d, k: tetrad(d), 3),
    "abx": (lambda d, k: abx(d), 2),
    "abx-io": (lambda d, k: abx_io(d), 2),
    "same-different-io": (lambda d, k: same_different_io(d), 2),
    "dual-pair": (lambda d, k: dual_pair(d), 2),
    "match-to-sample": (match_to_sample, None),
    "double-mafc": (double(mafc), None),
    "double-duo-trio": (double(lambda d, k: duo_trio(d)), 4),
    "double-triangle": (double(lambda d, k: triangle(d)), 9),
    "double-tetrad": (double(lambda d, k: tetrad(d)), 9),
}


def hexad(d):
    """Three stimuli of class A (at 0) and three of B (at d), sorted into the
    three lowest and the three highest: right when all A are below all B or
    all above.  Integrated over the smallest of the upper group (the library
    integrates over the largest of the lower one):

        P(max A < min B) = Int 3 phi(y - d) Phi(d - y)^2 Phi(y)^3 dy   (y = min B)
        P(max B < min A) = Int 3 phi(y) Phi(-y)^2 Phi(y - d)^3 dy      (y = min A)

    1 - Pc from 1 - Phi(y)^3 = Phi(-y)(1 + Phi(y) + Phi(y)^2) in the first,
    and the slope from y = z + d in the first (only Phi(z + d)^3 depends on
    d then) and directly in the second."""
    pts = sorted(set([-mp.inf, -12, -d / 2, 0, d / 2, d, d + 12, mp.inf]))
    pts = _around(pts, d / 2, mp.mpf(1) / 2)
    def upper(y):
        return 3 * phi(y - d) * Phi(d - y) ** 2 * Phi(y) ** 3
    def lower(y):
        return 3 * phi(y) * Phi(-y) ** 2 * Phi(y - d) ** 3
    def upper_err(y):
        p = Phi(y)
        return 3 * phi(y - d) * Phi(d - y) ** 2 * Phi(-y) * (1 + p + p * p)
    low = _quad(lower, _around(pts, -d / 2, mp.mpf(1) / 2)) if d < 40 else mp.mpf(0)
    err = _quad(upper_err, pts) - low
    pc = _quad(upper, pts) + low
    zpts = sorted(set([-mp.inf, -12, -d / 2, 0, 12, mp.inf]))
    slope = _quad(lambda z: 9 * phi(z) * Phi(-z) ** 2 * Phi(z + d) ** 2 * phi(z + d),
                  _around(zpts, -d / 2, mp.mpf(1) / 2))
    if d < 40:
        slope -= _quad(lambda y: 9 * phi(y) * Phi(-y) ** 2 * Phi(y - d) ** 2 * phi(y - d),
                       _around(pts, d / 2, mp.mpf(1) / 2))
    return pc, err, slope


TASKS["hexad"] = (lambda d, k: hexad(d), 10)


def sorted_split_is_tightest(trials=2000, seed=1):
    """The hexad's grouping rule on one dimension: of the ten splits of six
    points into two groups of three, the one with the smallest sum of the
    groups' ranges (and the one with the smallest sum of squared deviations
    from the groups' means) is the three lowest against the three highest."""
    import itertools
    import random
    rng = random.Random(seed)
    for _ in range(trials):
        x = sorted(rng.gauss(0, 1) + (1.5 if i >= 3 else 0) for i in range(6))
        splits = [(g, tuple(i for i in range(6) if i not in g))
                  for g in itertools.combinations(range(6), 3) if 0 in g]
        def ranges(split):
            return sum(max(x[i] for i in g) - min(x[i] for i in g) for g in split)
        def squares(split):
            return sum(sum((x[i] - sum(x[j] for j in g) / 3) ** 2 for i in g) for g in split)
        for spread in (ranges, squares):
            if min(splits, key=spread) != ((0, 1, 2), (3, 4, 5)):
                return False
    return True


# The ways to put two-out-of-five's stimuli (two A at 0, three B at d) into
# (lower pair, middle, upper pair), with their counts, when the observer
# takes the lower pair: right for the task, right when forgiven.
TWO_OUT_OF_FIVE_WAYS = [  # (count, lower pair, middle, upper pair, right, forgiven)
    (3, "AA", "B", "BB", True, True), (6, "AB", "A", "BB", False, False),
    (12, "AB", "B", "AB", False, False), (6, "BB", "A", "AB", False, True),
    (3, "BB", "B", "AA", False, True)]


def _graded(hi, w0):
    pieces, at, w = [], mp.mpf(0), mp.mpf(w0)
    while at < hi:
        nxt = min(hi, at + w)
        pieces.append((at, nxt))
        at, w = nxt, min(1, 2 * w)
    return pieces


def two_out_of_five(d, nodes=10):
    """Two-out-of-five, plain and forgiving: five stimuli sorted, the middle
    one joins the nearer neighbour, and the pair left is the answer.  With
    a = y2 (the lower pair's larger), w = y4 - y2 and the middle integrated
    in closed form (it lies in (a + w/2, a + w) when the lower pair is
    taken), each way is

        count * Int Int (F1 F2)'(a) D(a + w) P(a + w/2 < middle < a + w) da dw,

    D the density of the upper pair's smaller one; the upper pair taken is
    the lower one at -d.  (The library integrates over the middle and the
    upper gap, with the lower pair in closed form.)  Composite
    Gauss-Legendre over a in [-d - 12, d + 12] and w in [0, d + 24], panels
    of width 1 (in w from widths 1/(2 + d) doubling, for the steep fall of
    the forgiving error from w = 0 at large d).  The slope is the central
    difference at d +- 1e-8 on the same nodes, of the error rate where it
    is the smaller (a difference of values near 1 would keep only the
    working precision's digits).  Returns {"two-out-of-five": (pc, err, slope),
    "two-out-of-five-forgiving": (...)}."""
    xs, ws = _legendre(nodes)
    h = mp.mpf(10) ** -8
    mus = [d, -d, d + h, -(d + h), d - h, -(d - h)]
    sums = {(i, j): [mp.mpf(0)] * 4 for i in range(len(mus)) for j in range(1)}
    acc = [[mp.mpf(0)] * 4 for _ in mus]  # right, wrong, forgiven-right, forgiven-wrong
    for (a0, a1) in _pieces(-d - 12, d + 12, 1):
        for x, wx in zip(xs, ws):
            a = (a0 + a1) / 2 + (a1 - a0) / 2 * x
            wa = wx * (a1 - a0) / 2
            for (g0, g1) in _graded(d + 24, 1 / (2 + d)):
                for y, wy in zip(xs, ws):
                    w = (g0 + g1) / 2 + (g1 - g0) / 2 * y
                    weight = wa * wy * (g1 - g0) / 2
                    c, half = a + w, a + w / 2
                    for i, mu in enumerate(mus):
                        f = {"A": phi(a), "B": phi(a - mu)}
                        F = {"A": Phi(a), "B": Phi(a - mu)}
                        fc = {"A": phi(c), "B": phi(c - mu)}
                        Sc = {"A": Phi(-c), "B": Phi(mu - c)}
                        inside = {"A": Phi(-half) - Phi(-c) if half > 0 else Phi(c) - Phi(half),
                                  "B": (Phi(mu - half) - Phi(mu - c) if half > mu
                                        else Phi(c - mu) - Phi(half - mu))}
                        for count, lo, mid, up, right, forgiven in TWO_OUT_OF_FIVE_WAYS:
                            lower = f[lo[0]] * F[lo[1]] + F[lo[0]] * f[lo[1]]
                            upper = fc[up[0]] * Sc[up[1]] + Sc[up[0]] * fc[up[1]]
                            v = weight * count * lower * upper * inside[mid]
                            acc[i][0 if right else 1] += v
                            acc[i][2 if forgiven else 3] += v
    out = {}
    for name, (r, e) in (("two-out-of-five", (0, 1)), ("two-out-of-five-forgiving", (2, 3))):
        pc = acc[0][r] + acc[1][r]
        err = acc[0][e] + acc[1][e]
        if err < pc:
            slope = ((acc[4][e] + acc[5][e]) - (acc[2][e] + acc[3][e])) / (2 * h)
        else:
            slope = ((acc[2][r] + acc[3][r]) - (acc[4][r] + acc[5][r])) / (2 * h)
        out[name] = (pc, err, slope)
    return out
