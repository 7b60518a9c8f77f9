"""d' and proportion correct for K-alternative forced choice.

Pc(K, d') = integral of phi(x - d') Phi(x)^(K-1) dx, the equal-variance
Gaussian model of a K-alternative forced-choice (mAFC) task, and statistics
on trial counts built on it.  The functions broadcast like NumPy ufuncs and
compute large arrays on all cores; see help(mafc.pc) and the others.

Bad input raises ValueError with the command line's sentence; errors="nan"
turns the bad elements of an array into NaN instead.  In the conversions NaN
is a missing value: NaN in gives NaN out.  What is not a real number (None,
a string, a bool, a complex number, a date, an object, masked array) raises
TypeError; see help(mafc._mafc).
"""

import functools
import sys
from typing import Any, NamedTuple

import numpy as np

from . import _mafc
from . import links
from ._mafc import (
    __version__,
    dprime,
    dprime_from_error_rate,
    assessors,
    assessors_for_power,
    compare,
    compare_pairs,
    error_rate,
    estimate,
    pc,
    pc_slope,
    power,
    rescale,
    replicated,
    replicated_power,
    same_different,
    same_different_power,
    trials_for_power,
    two_ac,
    two_ac_power,
    yes_no,
    yes_no_power,
    yes_no_trials,
)



def _kept_dtype(values):
    """The floating dtype a conversion's result keeps: float32 or float16
    when every floating array among the inputs is at most that wide (the
    numbers are computed in double and rounded to it at the end, as NumPy's
    own functions do), else None: float64, which long double inputs get too
    since nothing is computed beyond double."""
    dtypes = []
    for v in values:
        dtype = getattr(v, "dtype", None)
        dtype = getattr(dtype, "numpy_dtype", dtype)  # pandas' nullable dtypes
        if isinstance(dtype, np.dtype) and dtype.kind == "f":
            dtypes.append(dtype)
    if not dtypes:
        return None
    wide = np.result_type(*dtypes)
    return wide if wide.itemsize < 8 else None


def _call(function, name, conversion, *args, **kwargs):
    """Calls a compiled function.  Given a pandas object (pandas must then
    be loaded) the call goes through mafc._pandas, which labels the result;
    a conversion of float32 or float16 NumPy inputs returns that dtype."""
    if sys.modules.get("pandas") is not None:
        from . import _pandas
        if any(_pandas.is_pandas(v) for v in (*args, *kwargs.values())):
            return _pandas.call(function, name, args, kwargs)
    result = function(*args, **kwargs)
    if conversion:
        dtype = _kept_dtype((*args, *kwargs.values()))
        if dtype is not None:
            result = dtype.type(result) if isinstance(result, float) else result.astype(dtype)
    return result


def _adapted(function, name=None, conversion=False):
    """The compiled function as the package gives it (see _call)."""
    @functools.wraps(function)
    def call(*args, **kwargs):
        return _call(function, name, conversion, *args, **kwargs)
    return call


def _pandas_module(what):
    try:
        from . import _pandas
    except ImportError as e:
        raise ImportError(f"{what} needs pandas, which is not installed "
                          "(Debian: python3-pandas).") from e
    return _pandas


class RecordArray(np.recarray):
    """Many results of one kind: a NumPy record array whose fields are read
    as attributes too (rows.dprime).  to_frame() (or pd.DataFrame(rows))
    gives a pandas DataFrame."""

    def to_frame(self, index=None):
        """The rows as a pandas DataFrame, a column per field; integer
        fields are nullable (Int64), missing (<NA>) in a row that failed
        and for the K of a task without K."""
        rows = self.ravel()
        return _pandas_module("to_frame()").frame({f: rows[f] for f in rows.dtype.names}, index)


def _one_frame(record):
    """The result as a one-row pandas DataFrame of its fields (a result it
    holds has to_frame() of its own)."""
    fields = {f: [getattr(record, f)] for f in record._fields
              if isinstance(getattr(record, f), (int, float))}
    return _pandas_module("to_frame()").frame(fields)


def _record_type(name, meaning, fields, parts):
    """The NamedTuple of one result, from its description (records/ in the
    sources): the fields in order, int or float, with their meanings, then
    the results it holds (one record, or a record array of many) and the
    values that label them (lists)."""
    kinds = {"int": int, "float": float}
    record = NamedTuple(name, [(field, kinds[kind]) for field, kind, *_ in fields] +
                        [(part, globals()[of] if of and not many else Any)
                         for part, of, many, *_ in parts])
    lines = [f"One result: {meaning}.", ""]
    if not parts:
        lines += ["An array call returns a NumPy record array with the same fields,",
                  "read as attributes too (rows.dprime).  Every field is always there:",
                  "NaN where it is undefined, and in a row that failed under",
                  "errors=\"nan\" (-1 in an integer field).  The command line and R",
                  "show a field marked (when ...) only for such calls.  to_frame()",
                  "gives a pandas DataFrame (integer fields nullable: <NA> for -1, and",
                  "for k = 0, a task without K); a pandas Series in gives one too,",
                  "with the Series' index.", ""]
    lines += ["Fields", "------"]
    for field, kind, text, _, when in fields:
        lines.append(f"{field} : {kind}")
        words, line = text.split(), "   "
        for word in words + [f"({when})"] if when != "always" else words:
            if len(line) + 1 + len(word) > 76:
                lines.append(line)
                line = "   "
            line += " " + word
        lines.append(line)
    for part, of, many, text, kind in parts:
        shown = kind if not of else f"mafc.RecordArray of mafc.{of}" if many else f"mafc.{of}"
        lines.append(f"{part} : {shown}")
        words, line = text.split(), "   "
        for word in words:
            if len(line) + 1 + len(word) > 76:
                lines.append(line)
                line = "   "
            line += " " + word
        lines.append(line)
    record.__doc__ = "\n".join(lines)
    record.__module__ = __name__
    record.to_frame = _one_frame
    return record


# mafc.Estimate, mafc.Power, mafc.SampleSize...: one record type per result.
_RECORDS = [name for name, *_ in _mafc._records()]
for _name, _meaning, _fields, _parts in _mafc._records():
    globals()[_name] = _record_type(_name, _meaning, _fields, _parts)
del _name, _meaning, _fields, _parts


# The compiled functions as the package gives them (_call): pandas in and
# out, and a conversion keeps its inputs' float32 or float16.
pc = _adapted(_mafc.pc, "pc", True)
error_rate = _adapted(_mafc.error_rate, "error_rate", True)
pc_slope = _adapted(_mafc.pc_slope, "pc_slope", True)
dprime = _adapted(_mafc.dprime, "dprime", True)
dprime_from_error_rate = _adapted(_mafc.dprime_from_error_rate, "dprime", True)
estimate = _adapted(_mafc.estimate)
power = _adapted(_mafc.power)
trials_for_power = _adapted(_mafc.trials_for_power)
compare = _adapted(_mafc.compare)
compare_pairs = _adapted(_mafc.compare_pairs)
rescale = _adapted(_mafc.rescale)
replicated = _adapted(_mafc.replicated)
assessors = _adapted(_mafc.assessors)
replicated_power = _adapted(_mafc.replicated_power)
assessors_for_power = _adapted(_mafc.assessors_for_power)
yes_no = _adapted(_mafc.yes_no)
yes_no_power = _adapted(_mafc.yes_no_power)
yes_no_trials = _adapted(_mafc.yes_no_trials)
same_different = _adapted(_mafc.same_different)
same_different_power = _adapted(_mafc.same_different_power)
two_ac = _adapted(_mafc.two_ac)
two_ac_power = _adapted(_mafc.two_ac_power)
_TASK_RESULTS = {"dprime_from_error_rate": "dprime"}


class Task:
    """A forced-choice task of the equal-variance Gaussian model.

    Made by mafc.task(name) with a name of mafc.tasks(): "mafc" (K
    alternatives), "duo-trio", "triangle", "tetrad", "abx", "abx-io",
    "same-different-io", "dual-pair" (4IAX), "match-to-sample" (K
    comparisons), "hexad", "two-out-of-five",
    "two-out-of-five-forgiving", and the double protocols "double-mafc" (K),
    "double-duo-trio", "double-triangle", "double-tetrad" (right only when
    both runs are: Pc squared).  Its functions
    are those of ``mafc pc --task NAME`` and ``mafc dprime --task NAME``,
    with the same numbers: they broadcast like NumPy ufuncs over d' (or Pc)
    and k, give a float for scalars, give NaN for NaN, and with
    errors="nan" put NaN in the elements that fail instead of raising
    ValueError.  k is required for a
    task that takes K (``takes_k``) and refused for one that does not.

    >>> mafc.task("triangle").pc(1.0)
    0.4180466747146392
    >>> mafc.task("mafc").dprime(0.9, k=4)
    2.451569426100768
    """

    __slots__ = ("_name", "_takes_k")

    def __init__(self, name):
        self._name, self._takes_k = _mafc._task_info(name)

    @property
    def name(self):
        """The task's name, as the command line's --task takes it."""
        return self._name

    @property
    def takes_k(self):
        """Whether the task takes K (mafc, match-to-sample, double-mafc)."""
        return self._takes_k

    def _map(self, what, k, x, errors, threads, exact=False):
        return _call(_mafc._task_map, _TASK_RESULTS.get(what, what), True, self._name, what, k, x,
                     errors, threads, exact)

    def pc(self, dprime, k=None, *, errors="raise", threads=None, exact=False):
        """Pc at d' (any real: Pc(-d') = Pc(d') for every task but mafc)."""
        return self._map("pc", k, dprime, errors, threads, exact)

    def error_rate(self, dprime, k=None, *, errors="raise", threads=None, exact=False):
        """1 - Pc at d', computed on its own (full accuracy near Pc = 1)."""
        return self._map("error_rate", k, dprime, errors, threads, exact)

    def pc_slope(self, dprime, k=None, *, errors="raise", threads=None, exact=False):
        """The slope dPc/dd' at d'."""
        return self._map("pc_slope", k, dprime, errors, threads, exact)

    def dprime(self, pc, k=None, *, errors="raise", threads=None, exact=False):
        """d' from Pc in (guessing rate, 1); d' >= 0 for every task but mafc."""
        return self._map("dprime", k, pc, errors, threads, exact)

    def dprime_from_error_rate(self, q, k=None, *, errors="raise", threads=None, exact=False):
        """d' from the error rate q = 1 - Pc, for Pc too near 1 to write."""
        return self._map("dprime_from_error_rate", k, q, errors, threads, exact)

    def guessing_rate(self, k=None):
        """The Pc of an observer who guesses: 1/K, 1/2 or 1/3."""
        return self._map("guessing_rate", k, 0.0, "raise", None)

    def __repr__(self):
        return f"mafc.task({self._name!r})"

    def __eq__(self, other):
        return isinstance(other, Task) and other._name == self._name

    def __hash__(self):
        return hash(self._name)


def task(name):
    """The forced-choice task of that name (see mafc.Task, mafc.tasks())."""
    return Task(name)


def tasks():
    """The names of every task, in the order of ``mafc pc --help``."""
    return list(_mafc._task_names())


def rates(hits, false_alarms, task="yes-no", *, errors="raise", threads=None):
    """rates(hits, false_alarms, task="yes-no", *, errors="raise", threads=None)

    d' and the criterion from hit rates H and false-alarm rates F, the
    numbers of ``mafc rates``.

    Parameters
    ----------
    hits, false_alarms : float or array_like
        The rates, each strictly between 0 and 1; they broadcast.
    task : str
        The rates model: "yes-no" (d' = z(H) - z(F), c = -(z(H) + z(F))/2),
        "2afc" (d' over sqrt 2, the interval bias c), "same-different"
        (differencing, criterion k), "same-different-io" (independent
        observation, |c|), "abx" or "abx-io" (H, F: "X = A" when X was A,
        or B; c the bias on "X = A"), or the Pc_max convention (psyphy's):
        "same-different-io-pcmax", "abx-pcmax", "abx-io-pcmax", the
        unbiased task's d' at Phi((z(H) - z(F))/2) with the yes-no c.
    errors : {"raise", "nan"}
        A rate of 0 or 1, or rates the model cannot produce, raise
        ValueError naming the rate; "nan" gives NaN in those elements.  A NaN
        rate gives NaN whatever errors says.
    threads : int or None
        Threads to compute on (None: one per core).

    Returns
    -------
    mafc.Rates or numpy.recarray
        For scalars one named tuple (dprime, criterion); for arrays a record
        array of the broadcast shape with the same fields, read as
        attributes too (rows.dprime).
    """
    return _call(_mafc._rates, None, False, hits, false_alarms, task, errors, threads)

def _fit_parameter(self, name, unit=""):
    """The FitParameter row of a parameter ("alpha", "beta", "lapse") and unit
    ("" for a shared one)."""
    for i, (n, u) in enumerate(self.parameter_names):
        if n == name and u == unit:
            return self.parameters[i]
    raise KeyError((name, unit))


Fit.parameter = _fit_parameter


def fit(stimulus, correct, trials, task=_mafc._DEFAULT_TASK, k=None, group=None, *, form="power",
        scale="linear", by="group", separate=(), lapse=0.0, estimate_lapse=False,
        lapse_max=0.06, level=0.95, threshold_dprime=(), threshold_pc=(),
        threshold_task=_mafc._DEFAULT_TASK, threshold_k=2, threshold_with_lapse=False,
        bootstrap=1000,
        seed=1, test_lapse=False, test_separate=()):
    """Fit a psychometric function on the d' scale to counts per stimulus level.

    For each row, Pc = (1 - lapse) Pc_task(d') + lapse p_g with
    d' = (x/alpha)^beta (form="linear": d' = x/alpha, beta held at 1),
    fitted by maximum likelihood over all rows at once, as ``mafc fit``.

    Parameters
    ----------
    stimulus, correct, trials : sequences, one value per row (broadcast)
        x (or log10 x, ln x with scale="log10", "ln"), the answers correct
        and the trials.
    task, k, group : one value or one per row
        The task of mafc.tasks(), its K (None for a task without), and a
        group name (None: one group "all").
    form, scale, by : str
        "power" or "linear"; "linear", "log10" or "ln"; the unit whose
        parameters are separate: "group", "task" or "group-task".
    separate : sequence of "alpha", "beta", "lapse"
        The parameters with one value per unit; the others are shared.
    lapse, estimate_lapse, lapse_max : float, bool, float
        The lapse rate held, or estimated within [0, lapse_max].
    level : float
        Level of the profile-likelihood and bootstrap intervals.
    threshold_dprime, threshold_pc : sequences of float
        Criteria for thresholds: a d', or a Pc of threshold_task with
        threshold_k (of the observer who lapses with threshold_with_lapse).
    bootstrap, seed : int
        Parametric bootstrap draws (0: none) and their seed.
    test_lapse, test_separate : bool, sequence of parameter names
        Likelihood-ratio tests: lapse = 0 (its null on the boundary), and
        shared against separate for the parameters named.

    Returns
    -------
    Fit
        See help(mafc.Fit).
    """
    import numpy as _np
    stimulus, correct, trials = (_np.ravel(a).astype(float) for a in _np.broadcast_arrays(
        _np.asarray(stimulus, dtype=float), _np.asarray(correct, dtype=float),
        _np.asarray(trials, dtype=float)))
    return _mafc._fit(stimulus, correct, trials, task, k, group, form, scale, by, list(separate),
                      lapse, estimate_lapse, lapse_max, level, list(threshold_dprime),
                      list(threshold_pc), threshold_task, threshold_k, threshold_with_lapse,
                      bootstrap, seed, test_lapse, list(test_separate))


def ratings(signal, noise, level=0.95):
    """A-not-A with sureness ratings: a 2 x J table fitted by the equal- and
    the unequal-variance cumulative-probit model, as ``mafc ratings``.

    not-A ~ N(0, 1), A ~ N(mu, sigma^2), and a rating of category j when the
    observation falls between the thresholds theta_(j-1) and theta_j.  The
    equal-variance model holds sigma at 1 (d_a = d' = mu).

    Parameters
    ----------
    signal, noise : sequences of int, one count per category
        The A and the not-A row, from the surest "not A" category (1) to the
        surest "A" (J).
    level : float
        Confidence level of the intervals for d_a and the AUC.

    Returns
    -------
    Ratings
        lr_statistic and lr_p_value (the test of equal variances), the fits
        equal and unequal (mafc.RatingsFit: mu, sigma, da, slope, auc, with
        their standard errors and intervals, and thresholds as a record
        array), and the empirical ROC points as a record array.  When the
        unequal-variance model cannot be fitted (two categories used, or no
        finite maximum) its fields are NaN and a RuntimeWarning says why.

    >>> r = mafc.ratings([3, 7, 10, 18, 25, 37], [28, 25, 17, 13, 10, 7])
    >>> round(r.unequal.da, 4), round(r.unequal.slope, 4)
    (1.2773, 1.0968)
    """
    result, note = _mafc._ratings(signal, noise, level)
    if note:
        import warnings
        warnings.warn(note, RuntimeWarning, stacklevel=2)
    return result


__all__ = _RECORDS + [
    "RecordArray",
    "fit",
    "ratings",
    "links",
    "Task",
    "assessors",
    "assessors_for_power",
    "dprime",
    "dprime_from_error_rate",
    "error_rate",
    "compare",
    "compare_pairs",
    "estimate",
    "pc",
    "pc_slope",
    "power",
    "rates",
    "rescale",
    "replicated",
    "replicated_power",
    "task",
    "tasks",
    "trials_for_power",
    "same_different",
    "same_different_power",
    "two_ac",
    "two_ac_power",
    "yes_no",
    "yes_no_power",
    "yes_no_trials",
]
