"""The psychometric function on the d' scale as a link of a binomial GLM.

The linear predictor is eta = ln d', so that a model ln d' = b0 + b1 ln x is
the power law d' = (x/alpha)^beta with beta = b1 and alpha = exp(-b0/b1):

    mu = (1 - lapse) Pc_task(exp(eta)) + lapse p_g,
    dmu/deta = (1 - lapse) Pc_task'(exp(eta)) exp(eta),

for a task and K of mafc.tasks() and a lapse rate held at a value.  These
are the engine's own Pc, error rate and slope (1e-13 relative to mpmath for
d' from 0 to 20), so mu and dmu/deta stay exact as Pc approaches 1 or p_g;
mu is the largest double below 1 where Pc rounds to 1 (a change below
1.2e-16, so that a binomial family's 0 < mu < 1 holds).

inverse(eta), error_rate(eta), inverse_deriv(eta) and linkfun(mu) work
without statsmodels.  With statsmodels (Debian: python3-statsmodels),
link() makes the link and binomial() the binomial family with it (a family
of its own, since statsmodels' Binomial takes only the links it lists):

>>> import statsmodels.api as sm
>>> family = mafc.links.binomial("mafc", k=4)
>>> sm.GLM(np.column_stack([correct, trials - correct]),
...        sm.add_constant(np.log(contrast)), family=family).fit()
"""

import numpy as np

from . import _mafc


def inverse(eta, task=_mafc._DEFAULT_TASK, k=None, lapse=0.0):
    """mu at the linear predictor eta = ln d' (an array)."""
    return _mafc._link_inverse(task, k, lapse, np.asarray(eta, dtype=float))[0]


def error_rate(eta, task=_mafc._DEFAULT_TASK, k=None, lapse=0.0):
    """1 - mu at eta, computed on its own (its digits kept near Pc = 1)."""
    return _mafc._link_inverse(task, k, lapse, np.asarray(eta, dtype=float))[1]


def inverse_deriv(eta, task=_mafc._DEFAULT_TASK, k=None, lapse=0.0):
    """dmu/deta at eta."""
    return _mafc._link_inverse(task, k, lapse, np.asarray(eta, dtype=float))[2]


def linkfun(mu, task=_mafc._DEFAULT_TASK, k=None, lapse=0.0):
    """eta = ln d' of mu: exact between p_g and the lapse's ceiling; outside
    (where no d' gives mu) that of Pc = p_g + (1 - p_g)/100 below and of an
    error rate of 1e-10 above, so that a start from observed proportions at
    chance or all correct is finite."""
    return _mafc._link_function(task, k, lapse, np.asarray(mu, dtype=float))


def _statsmodels():
    try:
        from statsmodels.genmod import families
        from statsmodels.genmod.families import links as _links
    except ImportError as e:  # depends on the system
        raise ImportError("mafc.links needs statsmodels for a GLM link "
                          "(Debian: apt install python3-statsmodels)") from e
    return families, _links


def binomial(task=_mafc._DEFAULT_TASK, k=None, lapse=0.0):
    """statsmodels' binomial family with the d' link of the task, K and lapse."""
    families, _ = _statsmodels()
    made = link(task, k, lapse)

    class DPrimeBinomial(families.Binomial):
        links = list(families.Binomial.links) + [type(made)]
        safe_links = list(getattr(families.Binomial, "safe_links", [])) + [type(made)]

    return DPrimeBinomial(link=made)


def link(task=_mafc._DEFAULT_TASK, k=None, lapse=0.0):
    """The statsmodels link of the task, K and lapse rate (ImportError with
    the package to install when statsmodels is absent)."""
    _, _links = _statsmodels()

    class DPrimeLink(_links.Link):
        """eta = ln d', mu = (1 - lapse) Pc_task(e^eta) + lapse p_g."""

        def __init__(self):
            self.task, self.k, self.lapse = task, k, lapse

        def __call__(self, p):
            return linkfun(p, self.task, self.k, self.lapse)

        def inverse(self, z):
            return inverse(z, self.task, self.k, self.lapse)

        def inverse_deriv(self, z):
            return inverse_deriv(z, self.task, self.k, self.lapse)

        def deriv(self, p):
            return 1.0 / self.inverse_deriv(self(p))

        # statsmodels' defaults differentiate with complex steps, which the
        # engine does not take: central differences instead.
        def deriv2(self, p):
            p = np.asarray(p, dtype=float)
            h = 1e-6 * np.maximum(np.minimum(p, 1 - p), 1e-12)
            return (self.deriv(p + h) - self.deriv(p - h)) / (2 * h)

        def inverse_deriv2(self, z):
            z = np.asarray(z, dtype=float)
            h = 1e-5 * np.maximum(1.0, np.abs(z))
            return (self.inverse_deriv(z + h) - self.inverse_deriv(z - h)) / (2 * h)

    return DPrimeLink()
