// The help texts of the module's functions (help(mafc.pc) shows them).  Each
// starts with the call's signature followed by "--" and a blank line: Python
// takes that line as the function's __text_signature__ (what help() and
// inspect.signature() show) and leaves the rest as __doc__.
#pragma once

namespace mafc_python::docs {

inline constexpr const char* kModule = R"(d' and proportion correct for K-alternative forced choice.

Pc(K, d') = integral of phi(x - d') Phi(x)^(K-1) dx, the equal-variance
Gaussian model of a K-alternative forced-choice (mAFC) task, and statistics on
trial counts built on it.

Every function broadcasts its inputs like a NumPy ufunc: scalars give a
scalar, arrays give an array of the broadcast shape.  Large arrays are
computed on all cores with the GIL released; the result does not depend on
the number of threads.

Bad input raises ValueError with the same sentence as the command line
``mafc``.  In an array call one bad element raises for the whole call, unless
``errors="nan"`` is given: the bad elements are then NaN (in record
results: NaN in the float fields, -1 in the integer fields) and the others are
computed as usual.

Inputs are real numbers: Python int and float, NumPy integer and float
scalars, and arrays or nested sequences of them.  None, strings, bool,
complex numbers, dates, other objects, and arrays of those (object arrays
and masked arrays included) raise TypeError naming the argument; a ragged
sequence, and a whole number beyond 64 bits (K, counts) or beyond the double
range (reals), raise ValueError naming the value as given, whatever
``errors`` says.  In every function (the conversions, the tasks'
functions, rates and the statistics) NaN is a missing value: NaN in gives
NaN out, as in NumPy and SciPy, whatever ``errors`` says, as an NA or empty
cell in a table of the command line gives an empty row.
)";

// The note of every conversion on NaN and on what it takes.
#define MAFC_CONVERSION_NOTES \
  "Notes\n" \
  "-----\n" \
  "NaN in any input (a missing value) gives NaN in its element, whatever\n" \
  "errors= says.  None, strings, bool, complex numbers, dates, object and\n" \
  "masked arrays raise TypeError (see help(mafc))."

// The keywords every function takes, in each help text.
#define MAFC_COMMON_KEYWORDS \
  "errors : {\"raise\", \"nan\"}, optional\n" \
  "    \"raise\" (default): a bad element raises ValueError for the whole call,\n" \
  "    with the command line's sentence; a note on the exception gives the\n" \
  "    element's index.  \"nan\": bad elements give NaN.\n" \
  "threads : int or None, optional\n" \
  "    Threads for a large array (default None: one per core).  The result is\n" \
  "    the same for any number."

// The keyword of the conversions that may answer from the verified tables.
#define MAFC_EXACT_KEYWORD \
  "\nexact : bool, optional\n" \
  "    Arrays of 512 elements or more are answered from verified interpolation\n" \
  "    tables of the precise engine (within 1e-13 of it; see the README);\n" \
  "    True computes every element with the engine itself.  Scalars and short\n" \
  "    arrays always are."

inline constexpr const char* kPc = R"(pc(k, dprime, model='precise', *, errors='raise', threads=None, exact=False)
--

Proportion correct Pc(K, d') of a K-alternative forced-choice task.

Parameters
----------
k : int or array_like of int
    Number of alternatives K, from 2 to 2147483647.  Floats holding whole
    numbers (3.0) are accepted.
dprime : float or array_like
    Sensitivity d'.  Broadcast against k.
model : {"precise", "window"}, optional
    "precise" (default): the double-precision engine, accurate to about
    1e-14 relative over all K and d' (+inf gives 1, -inf gives 0).
    "window": the desktop calculator's model, bit for bit what its window
    shows for the number as Python and NumPy print it (repr: a float32 in
    float32's shortest digits, np.float32(0.76) as "0.76"), rounded to a
    double.
)" MAFC_COMMON_KEYWORDS MAFC_EXACT_KEYWORD R"(

Returns
-------
float or numpy.ndarray of float64

)" MAFC_CONVERSION_NOTES R"(

Examples
--------
>>> mafc.pc(2, 1.0)                  # Phi(1/sqrt(2))
0.7602499389065233
>>> mafc.pc([2, 4, 8], 1.0)
array([0.76024994, 0.55203144, 0.38548098])
)";

inline constexpr const char* kErrorRate = R"(error_rate(k, dprime, *, errors='raise', threads=None, exact=False)
--

Error rate 1 - Pc(K, d'), computed directly so that it keeps its relative
accuracy where Pc is too close to 1 to be told apart from 1 as a double.

Parameters
----------
k : int or array_like of int
    Number of alternatives K, from 2 to 2147483647.
dprime : float or array_like
    Sensitivity d'.  Broadcast against k.
)" MAFC_COMMON_KEYWORDS MAFC_EXACT_KEYWORD R"(

Returns
-------
float or numpy.ndarray of float64

)" MAFC_CONVERSION_NOTES R"(

Examples
--------
>>> mafc.error_rate(2, 12.0)          # where mafc.pc(2, 12.0) is 1.0
1.0759868356249458e-17
)";

inline constexpr const char* kPcSlope = R"(pc_slope(k, dprime, *, errors='raise', threads=None, exact=False)
--

Slope dPc/dd' of the proportion correct at d' (the precise engine).

Parameters
----------
k : int or array_like of int
    Number of alternatives K, from 2 to 2147483647.
dprime : float or array_like
    Sensitivity d'.  Broadcast against k.
)" MAFC_COMMON_KEYWORDS MAFC_EXACT_KEYWORD R"(

Returns
-------
float or numpy.ndarray of float64

)" MAFC_CONVERSION_NOTES R"(
)";

inline constexpr const char* kDPrime = R"(dprime(k, pc, model='precise', *, errors='raise', threads=None, exact=False)
--

Sensitivity d' whose proportion correct for K alternatives is pc (the
inverse of pc()); negative for pc below chance 1/K.

Parameters
----------
k : int or array_like of int
    Number of alternatives K, from 2 to 2147483647.
pc : float or array_like
    Proportion correct, strictly between 0 and 1.  Broadcast against k.
    0 and 1 raise ValueError rather than give -inf and +inf: a double
    that is 1 is usually a Pc rounded to 1 (1 - 1e-20 is 1.0), whose d'
    is finite; give its error rate to dprime_from_error_rate() instead.
    estimate() gives +-inf for none or all correct: a count is exact.
model : {"precise", "window"}, optional
    "precise" (default): the double-precision engine; any pc in (0, 1).
    "window": the desktop calculator's search, bit for bit with its window
    (rounded to a double), on the number as NumPy prints it.  It converts
    only a pc between the model's Pc at d' of about -2.5 and at d' = 9,
    like the window.
)" MAFC_COMMON_KEYWORDS MAFC_EXACT_KEYWORD R"(

Returns
-------
float or numpy.ndarray of float64

)" MAFC_CONVERSION_NOTES R"(

Examples
--------
>>> mafc.dprime(4, 0.9)
2.4515694261007677
>>> mafc.dprime(2, [0.6, 1.5], errors="nan")
array([0.35828691,        nan])
)";

inline constexpr const char* kDPrimeFromErrorRate = R"(dprime_from_error_rate(k, q, *, errors='raise', threads=None, exact=False)
--

Sensitivity d' whose error rate 1 - Pc for K alternatives is q.  Use it
when Pc is too close to 1 to be held as a double (q = 1e-20 works).

Parameters
----------
k : int or array_like of int
    Number of alternatives K, from 2 to 2147483647.
q : float or array_like
    Error rate 1 - Pc, strictly between 0 and 1.  Broadcast against k.
)" MAFC_COMMON_KEYWORDS MAFC_EXACT_KEYWORD R"(

Returns
-------
float or numpy.ndarray of float64

)" MAFC_CONVERSION_NOTES R"(
)";

#define MAFC_TASK_KEYWORDS \
  "task : str, optional\n" \
  "    The task the counts come from (default \"@TASK@\", which needs k; see\n" \
  "    ``mafc --help`` for the names).  k is None for a task without K.\n" \
  "test : {\"difference\", \"similarity\"}, optional\n" \
  "    difference (default): H0 d' <= d'0 against d' > d'0; similarity:\n" \
  "    H0 d' >= d'0 against d' < d'0.\n" \
  "dprime0, pd0 : float, optional\n" \
  "    The null hypothesis as d'0 >= 0 or as a proportion of discriminators\n" \
  "    Pd0 in [0, 1); at most one of them.  Neither: d'0 = 0, the test against\n" \
  "    guessing."

inline constexpr const char* kEstimate = R"(estimate(correct, trials, k=None, level=0.95, ci='exact', correction='none', *, task='@TASK@', test='difference', dprime0=None, pd0=None, statistic='exact', errors='raise', threads=None)
--

d' from trial counts: correct answers out of trials on a forced-choice
task, with its standard error, a confidence interval, the proportion of
discriminators Pd = (Pc - p_g)/(1 - p_g) with its interval, the exact
one-sided test against guessing and the difference or similarity test
asked for (the rows of ``mafc estimate``).  On a task other than m-AFC a
proportion at or below the guessing rate p_g gives d' = 0.

Parameters
----------
correct, trials, k : int or array_like of int
    Counts and the number of alternatives, broadcast together.
level : float, optional
    Confidence level of the interval, in (0, 1); default 0.95.
ci : {"exact", "lr"}, optional
    "exact" (default): the Clopper-Pearson interval for the proportion,
    mapped through d'.  "lr": the likelihood-ratio interval, mapped the
    same way.
correction : {"none", "loglinear", "half"}, optional
    Correction of the point estimate (and its se) at 0 or all correct:
    "loglinear" uses (correct + 0.5) / (trials + 1); "half" replaces 0 by
    0.5 and trials by trials - 0.5.  Intervals and p-values always use the
    raw counts.
)" MAFC_TASK_KEYWORDS R"(
statistic : {"exact", "likelihood", "score", "wald"}, optional
    The statistic of the test's p-value: the exact binomial tail (default),
    the signed likelihood root, the score or the Wald statistic.
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.Estimate or numpy.recarray
    For scalar inputs, one named tuple; for arrays, a record array of the
    broadcast shape with the same fields, read as attributes too
    (rows.dprime); help(mafc.Estimate) says what each field is.  An
    infinite d' or bound is +-inf; an undefined se is NaN.
    0 correct gives d' = -inf and all correct +inf: a count is exact, and
    the maximum-likelihood d' of a perfect (or null) score is infinite; the
    interval stays finite on its other side (use correction= for a finite
    point estimate).  A NaN count raises ValueError (not a whole number).

Examples
--------
>>> r = mafc.estimate(73, 100, 4)
>>> r.dprime, (r.ci_lower, r.ci_upper)
>>> rows = mafc.estimate([73, 61, 90], 100, 4)
>>> rows.dprime
>>> mafc.estimate(30, 60, task="triangle", test="similarity", pd0=0.5).p_value
)";

inline constexpr const char* kPower = R"(power(k=None, dprime=None, trials=None, alpha=0.05, *, task='@TASK@', test='difference', dprime0=None, pd0=None, statistic='exact', errors='raise', threads=None)
--

Power of the one-sided exact binomial test at level alpha with the given
number of trials, when the true sensitivity is d': against guessing
(H0: Pc = p_g) by default, or the difference or similarity test against
d'0 or Pd0 (the rows of ``mafc power --trials``).  dprime and trials are
required.

Parameters
----------
k : int or array_like of int, optional
    Number of alternatives K (None for a task without K).
dprime : float or array_like
    True sensitivity d'.
trials : int or array_like of int
    Number of trials N.  k, dprime and trials are broadcast together.
alpha : float, optional
    Level of the test, in (0, 1); default 0.05.
)" MAFC_TASK_KEYWORDS R"(
statistic : {'exact', 'normal', 'cont.normal'}, optional
    The exact binomial test (default), or the normal approximation without
    or with the continuity correction, the conventions of published tables
    and of sensR's discrimPwr: the critical count and the power are then
    the approximation's.
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.Power or numpy.recarray
    For scalar inputs, one named tuple; for arrays, a record array with the
    same fields, read as attributes too; help(mafc.Power) says what each
    field is.
)";

inline constexpr const char* kTrialsForPower = R"(trials_for_power(k=None, dprime=None, power=None, alpha=0.05, *, task='@TASK@', test='difference', dprime0=None, pd0=None, statistic='exact', errors='raise', threads=None)
--

Number of trials needed for the one-sided exact binomial test at level
alpha (against guessing, or the difference or similarity test against d'0
or Pd0) to reach the target power when the true sensitivity is d' (the rows
of ``mafc power --power``).  d' must lie above d'0 for a difference test
and below it for a similarity test.

Exact power is not monotone in the number of trials N (it saw-tooths as the
critical count steps), so two answers are given: the smallest N whose power
reaches the target, and the smallest N from which every larger N up to ten
times it reaches the target.

Parameters
----------
k : int or array_like of int, optional
    Number of alternatives K (None for a task without K).
dprime : float or array_like
    True sensitivity d'.
power : float or array_like
    Target power, in (0, 1).  k, dprime and power are broadcast together.
alpha : float, optional
    Level of the test, in (0, 1); default 0.05.
)" MAFC_TASK_KEYWORDS R"(
statistic : {'exact', 'normal', 'cont.normal'}, optional
    The exact binomial test (default), or the normal-approximation sample
    size without or with the continuity correction, rounded to the nearest
    whole number as the published tables and sensR's discrimSS do (a
    triangle test at d' = 1, power 0.8: 202 exact, 197 normal, 209
    cont.normal); trials and stable_trials are then one number.
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.SampleSize or numpy.recarray
    For scalar inputs, one named tuple; for arrays, a record array with the
    same fields, read as attributes too; help(mafc.SampleSize) says what
    each field is.  A search stops on Ctrl-C.
)";

inline constexpr const char* kCompare = R"(compare(correct, trials, k=None, *, task='@TASK@', groups=None, level=0.95, ci='exact', test='difference', dprime0=None, pd0=None, statistic='exact')
--

Several groups' counts (the output of ``mafc compare``): the
likelihood-ratio test that all groups share one d' (chi-square with
groups - 1 degrees of freedom), the common d' with its interval and Pd,
the test of the common d' against d'0 or Pd0, and each group's d'.
Groups may be of different tasks: give task (and k) as a sequence with one
entry per group.  Their common d' then maximises the summed likelihood,
with the likelihood-ratio interval and the likelihood root as its test
(also when statistic='exact'); the null is a d'0, and pd, pd_lower and
pd_upper are nan.  A group below guessing on a task without d' there
counts at guessing in G^2, as in its own estimate.

Parameters
----------
correct, trials : sequence of int
    One count per group.
k : int or list of int/None, optional
    Number of alternatives K for a task that takes it; a list gives
    each group its own K (None for a task without K), as a sequence of
    task names gives each group its own task.
groups : sequence of str, optional
    Names of the groups for error messages (default 1, 2, ...).
level, ci : as in estimate()
)" MAFC_TASK_KEYWORDS R"(
statistic : as in estimate()

Returns
-------
mafc.Comparison
    chi_square (G^2), df and p_same (the test that the groups share one
    d'), common (a mafc.Estimate: the common d', its interval, Pd and
    p_value, the test of the common d') and groups (a record array of
    mafc.Estimate, one per group), the names of ``mafc compare``'s
    columns; help(mafc.Comparison) says what each field is.

Examples
--------
>>> r = mafc.compare([25, 20, 30], [40, 40, 40], task="triangle")
>>> r.chi_square, r.df, r.p_same
>>> r.common.dprime, r.common.p_value, r.groups.dprime
>>> mafc.compare([60, 45, 55], [100] * 3, task=["triangle", "duo-trio", "mafc"],
...              k=[None, None, 2]).common.dprime
)";

inline constexpr const char* kReplicated = R"(replicated(correct, trials, k=None, *, model='chance-corrected', level=0.95, task='@TASK@', test='difference', dprime0=None, pd0=None, no_overdispersion=False)
--

Replicated tests across assessors: assessor j gave correct[j] correct
answers out of trials[j].  The beta-binomial (model="beta-binomial": each
assessor's Pc ~ Beta, mu the mean Pc) or the chance-corrected beta-binomial
(model="chance-corrected", default: Pc = p_g + (1 - p_g) pi with pi ~ Beta,
mu the mean Pd) in sensR's parameters mu and gamma = 1/(a + b + 1), fitted
by maximum likelihood on the closed square (gamma = 0 and mu at 0 or 1
exactly), with profile-likelihood intervals mapped to Pc, Pd and d', the
over-dispersion test on the boundary (50:50 mixture of chi-square(0) and
chi-square(1)), the exact pooled test against guessing and the profile
likelihood root against d'0 or Pd0 (the row of ``mafc replicated``).

Parameters
----------
correct, trials : sequence of int
    One element per assessor; trials may be one number for all.
k : int, optional
    The number of alternatives for a task that takes it.
model : {"chance-corrected", "beta-binomial"}, optional
level : float, optional
    Confidence level of the profile-likelihood intervals; default 0.95.
)" MAFC_TASK_KEYWORDS R"(
no_overdispersion : bool, optional
    Hold gamma at 0: the binomial on the pooled answers.

Returns
-------
mafc.Replicated

Examples
--------
>>> r = mafc.replicated([4, 1, 2, 3, 0, 1, 2, 1, 3, 2, 1, 2], 4, task="triangle")
>>> r.mu, r.gamma, r.dprime, r.p_overdispersion
)";

inline constexpr const char* kAssessors = R"(assessors(correct, trials, level=0.95, *, errors='raise', threads=None)
--

Each assessor's own proportion correct with its exact (Clopper-Pearson)
interval at level (the rows of ``mafc replicated --assessors``), broadcast
over correct and trials.

Parameters
----------
correct, trials : int or array_like of int
level : float, optional
    Confidence level of the intervals; default 0.95.
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.Assessor, or a record array of them
)";

inline constexpr const char* kReplicatedPower = R"(replicated_power(dprime=None, gamma=None, assessors=None, replications=None, k=None, *, pd=None, model='chance-corrected', alpha=0.05, task='@TASK@', test='difference', dprime0=None, pd0=None, draws=10000, seed=1, errors='raise', threads=None)
--

The power of a replicated design: assessors, each tested replications
times, whose mean is the true d' (or pd=) and over-dispersion gamma under
the model (the row of ``mafc replicated-power``).  Against guessing the
power of the pooled exact test is exact (the pooled count's distribution is
the convolution of every assessor's beta-binomial); against d'0 or Pd0, or
for a similarity test, it is simulated with draws panels from seed, with
its Monte Carlo error.  Broadcast over the truth, gamma, assessors and
replications.

Parameters
----------
dprime, pd : float or array_like
    The true mean as d' or (pd=) as Pd; one of them.
gamma : float or array_like
    The true over-dispersion, in [0, 1].
assessors, replications : int or array_like of int
    The design.
k : int, optional
model : {"chance-corrected", "beta-binomial"}, optional
alpha : float, optional
    The level of the test; default 0.05.
draws, seed : int, optional
    The simulated panels and the seed, for the simulated tests.
)" MAFC_TASK_KEYWORDS R"(
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.ReplicatedPower, or a record array of them

Examples
--------
>>> mafc.replicated_power(1.0, 0.2, 12, 4, task="triangle").power
)";

inline constexpr const char* kAssessorsForPower = R"(assessors_for_power(dprime=None, gamma=None, replications=None, power=None, k=None, *, pd=None, model='chance-corrected', alpha=0.05, task='@TASK@', test='difference', dprime0=None, pd0=None, draws=10000, seed=1, errors='raise', threads=None)
--

The smallest number of assessors, each tested replications times, whose
power reaches power (the row of ``mafc replicated-power --power``).
Against guessing the power is exact, and the stable number is the one from
which every number up to ten times it reaches power too (exact power is not
monotone).  Against d'0 or Pd0, and for the similarity test, the power is
simulated on draws panels from seed that every number of assessors shares
(a panel of J + 1 assessors is the panel of J with one more): the answer is
the number whose simulated power reaches power while one fewer's does not,
with both powers (power, power_below) and the Monte Carlo error (mc_error).
Each number tried costs draws fits, so a search takes seconds; Ctrl-C stops
it.

Parameters
----------
dprime, pd, gamma, replications, k, model, alpha : as in replicated_power()
power : float or array_like
    The target power.
draws, seed : int, optional
    The simulated panels and their seed, for the simulated tests.
)" MAFC_TASK_KEYWORDS R"(
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.AssessorsForPower, or a record array of them

Examples
--------
>>> mafc.assessors_for_power(pd=0.3, gamma=0.2, replications=4, power=0.9, task="triangle")
>>> mafc.assessors_for_power(pd=0.1, gamma=0.1, replications=4, power=0.8, task="triangle",
...                          test="similarity", pd0=0.3, draws=2000)
)";

inline constexpr const char* kYesNo = R"(yes_no(hits, signal_trials, false_alarms, noise_trials, level=0.95, correction='none', *, test='fisher', dprime0=0.0, errors='raise', threads=None)
--

The yes-no (A-not-A) design from counts (the rows of ``mafc yes-no``): hits
"A" answers on signal_trials A trials, false_alarms on noise_trials not-A
trials.  H = Phi(d'/2 - c), F = Phi(-d'/2 - c): d' and the criterion c by
maximum likelihood with standard errors and profile-likelihood intervals
(finite on the side the counts bound, also at 0 or all hits), and the
one-sided difference test of H0 d' <= d'0.

Parameters
----------
hits, signal_trials, false_alarms, noise_trials : int or array_like of int
    The counts, broadcast together.
level : float, optional
    Confidence level of the intervals; default 0.95.
correction : {"none", "loglinear", "half"}, optional
    Moves the point estimates (and their se) at rates of 0 or 1; the
    intervals and p-values stay those of the counts.
test : {"fisher", "likelihood"}, optional
    Fisher's exact test (d'0 = 0) or the signed likelihood root.
dprime0 : float, optional
    The likelihood test's null; default 0.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.YesNo for scalars, a record array with its fields otherwise.

>>> mafc.yes_no(30, 50, 10, 50).dprime
1.094968336708714
)";

inline constexpr const char* kYesNoPower = R"(yes_no_power(dprime, criterion, signal_trials, noise_trials=None, alpha=0.05, *, test='fisher', dprime0=0.0, errors='raise', threads=None)
--

The exact power of the yes-no difference test at level alpha when the
observer has sensitivity dprime and criterion c: the probabilities of every
pair of counts the test rejects, summed over both binomials.  noise_trials
None is signal_trials.
Parameters
----------
dprime, criterion : float or array_like
    The observer's true d' and criterion c.
signal_trials, noise_trials : int or array_like of int
    The numbers of trials of each kind.
alpha : float, optional
    The significance level; default 0.05.
test, dprime0 :
    As for yes_no.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.YesNoPower for scalars, a record array with its fields otherwise.
)";

inline constexpr const char* kYesNoTrials = R"(yes_no_trials(dprime, criterion, power, alpha=0.05, *, test='fisher', dprime0=0.0, errors='raise', threads=None)
--

The smallest equal numbers of signal and noise trials whose exact power
reaches `power` (every number tried in turn up to 2000; Ctrl-C stops it).
Parameters
----------
dprime, criterion : float or array_like
    The observer's true d' and criterion c.
power : float or array_like
    The power to reach.
alpha : float, optional
    The significance level; default 0.05.
test, dprime0 :
    As for yes_no.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.YesNoSampleSize for scalars, a record array with its fields otherwise.
)";

inline constexpr const char* kSameDifferent = R"(same_different(same_same, different_same, same_different, different_different, level=0.95, *, test='likelihood', errors='raise', threads=None)
--

The same-different design from its four counts (the rows of ``mafc
same-different``): tau and d' of the differencing model by maximum
likelihood, P(same | same) = 2 Phi(tau/sqrt 2) - 1 and P(same | different) =
Phi((tau - d')/sqrt 2) - Phi((-tau - d')/sqrt 2), with standard errors,
profile-likelihood intervals and the one-sided test of d' = 0 (the
likelihood root, or Fisher's exact test of the table of "same" answers).
Parameters
----------
same_same, different_same, same_different, different_different : int or array_like of int
    "same" and "different" answers on same pairs, then on different pairs.
level : float, optional
    Confidence level of the intervals; default 0.95.
test : {"likelihood", "fisher"}, optional
    The one-sided test of d' = 0.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.SameDifferent for scalars, a record array with its fields otherwise.

>>> round(mafc.same_different(8, 5, 4, 9).dprime, 4)
1.885
)";

inline constexpr const char* kSameDifferentPower = R"(same_different_power(tau, dprime, same_pairs, different_pairs=None, alpha=0.05, *, test='likelihood', errors='raise', threads=None)
--

The exact power of the same-different difference test, summed over both
binomials.  different_pairs None is same_pairs.
Parameters
----------
tau, dprime : float or array_like
    The true tau and d'.
same_pairs, different_pairs : int or array_like of int
    The numbers of pairs of each kind.
alpha : float, optional
    The significance level; default 0.05.
test : {"likelihood", "fisher"}, optional
    The test whose power is computed.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.SameDifferentPower for scalars, a record array with its fields otherwise.
)";

inline constexpr const char* kTwoAc = R"(two_ac(prefer_a, no_preference, prefer_b, level=0.95, *, dprime0=0.0, statistic='likelihood', alternative='two-sided', errors='raise', threads=None)
--

The 2-AC design from its three counts (the rows of ``mafc 2ac``): tau and
d' by maximum likelihood, P(prefer A) = Phi((-tau - d')/sqrt 2), P(prefer B)
= 1 - Phi((tau - d')/sqrt 2), with standard errors, profile-likelihood
intervals and the test of d' against dprime0 ("two-sided": preference,
"greater": difference, "less": similarity) by the likelihood root or the
Wald statistic.
Parameters
----------
prefer_a, no_preference, prefer_b : int or array_like of int
    The three counts.
level : float, optional
    Confidence level of the intervals; default 0.95.
dprime0 : float, optional
    The null d'0; default 0.
statistic : {"likelihood", "wald"}, optional
    The test's statistic.
alternative : {"two-sided", "greater", "less"}, optional
    The alternative hypothesis.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.TwoAc for scalars, a record array with its fields otherwise.

>>> round(mafc.two_ac(2, 2, 6).dprime, 4)
0.7743
)";

inline constexpr const char* kTwoAcPower = R"(two_ac_power(tau, dprime, trials, alpha=0.05, *, dprime0=0.0, statistic='likelihood', alternative='two-sided', errors='raise', threads=None)
--

The exact power of a 2-AC test: every outcome of the trials enumerated
(up to 2000 trials), the probabilities of those the test rejects summed.
Parameters
----------
tau, dprime : float or array_like
    The true tau and d'.
trials : int or array_like of int
    The number of trials.
alpha : float, optional
    The significance level; default 0.05.
dprime0, statistic, alternative :
    As for two_ac.
)" MAFC_COMMON_KEYWORDS R"(
Returns
-------
mafc.TwoAcPower for scalars, a record array with its fields otherwise.
)";


inline constexpr const char* kComparePairs = R"(compare_pairs(correct, trials, k=None, *, task='@TASK@', groups=None, level=0.95, control=None, adjust='holm', test='likelihood')
--

The groups of a comparison in pairs (the rows of ``mafc compare --pairs``):
every pair, or each group against a control, with the difference of d'
(first - second), its standard error from the groups' own estimates, the
Wald interval at the level, and the two-sided test of equal d'.

Parameters
----------
correct, trials, k, task, groups, level
    As for mafc.compare().
control : str or int, optional
    The control group, by its name or its index: each other group is
    compared with it.  None (default): every pair.
adjust : {'holm', 'bonferroni', 'hochberg', 'BH', 'none'}, optional
    The adjustment of the p-values over the pairs, as R's p.adjust.
test : {'likelihood', 'wald'}, optional
    The likelihood-ratio test of the pair (default) or Wald's z on the
    difference.

Returns
-------
(numpy.recarray, list of str)
    The pairs as mafc.Pair records (first and second are the groups'
    indices from 0), and for every pair each group's compact letters:
    groups sharing a letter do not differ at p_adjusted >= 1 - level
    (empty against a control).
)";

inline constexpr const char* kRescale = R"(rescale(k=None, *, task='@TASK@', pc=None, pd=None, dprime=None, se=None, errors='raise', threads=None)
--

Pc, Pd = (Pc - p_g)/(1 - p_g) and d' of the task from the one of pc, pd
and dprime given, with its standard error se carried to the other scales
by the delta method (sensR's rescale): se(Pd) = se(Pc)/(1 - p_g),
se(d') = se(Pc)/(dPc/dd').

Parameters
----------
k : int or array_like of int, optional
    Number of alternatives K (None for a task without K).
task : str, optional
    The task, as for mafc.estimate(); default 'mafc'.
pc, pd, dprime : float or array_like
    The values on one scale; give exactly one.  A Pc below guessing is
    taken as guessing on a task whose d' stops at 0, with no errors.
se : float or array_like, optional
    Their standard errors.  The value, se and k are broadcast together.
)" MAFC_COMMON_KEYWORDS R"(

Returns
-------
mafc.Rescaled or numpy.recarray
    For scalar inputs, one named tuple; for arrays, a record array with
    the same fields; help(mafc.Rescaled) says what each is.
)";

#undef MAFC_CONVERSION_NOTES
#undef MAFC_TASK_KEYWORDS
#undef MAFC_COMMON_KEYWORDS

}  // namespace mafc_python::docs
