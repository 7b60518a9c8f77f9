\name{power}
\alias{power}
\alias{power_for_trials}
\alias{trials_for_power}
\title{Power of the Difference and Similarity Tests, and the Trials They Need}
\description{
  The exact one-sided binomial test at level \code{alpha}, against guessing
  or of a difference or similarity test with a null d'0 or Pd0, on any
  task: its power with a given number of trials when the true sensitivity
  is d' (\command{mafc power --trials}), and the number of trials that
  reaches a target power (\command{mafc power --power}).
}
\usage{
power_for_trials(dprime, trials, k = NULL, task = NULL, alpha = 0.05,
                 test = "difference", dprime0 = NULL, pd0 = NULL,
                 statistic = "exact", errors = c("raise", "na"), data = NULL)
trials_for_power(dprime, power, k = NULL, task = NULL, alpha = 0.05,
                 test = "difference", dprime0 = NULL, pd0 = NULL,
                 statistic = "exact", errors = c("raise", "na"), data = NULL)
power(...)
}
\arguments{
  \item{dprime}{numeric: the listener's true d' (for
    \code{trials_for_power} above d'0 for a difference test, below it for a
    similarity test).}
  \item{trials}{numeric: the number of trials N, a whole number of at
    least 1.}
  \item{power}{numeric: the target power, strictly between 0 and 1.}
  \item{k}{numeric: the number of alternatives K for a task that takes one
    (\code{"mafc"}: from 2 to 2147483647); left out, or \code{NA}, for a
    task without K.}
  \item{task}{character: the task, as in \code{\link{estimate}}.
    \code{NULL}, the default, is \code{"mafc"}.}
  \item{alpha}{numeric: the level of the test, strictly between 0 and 1.}
  \item{test, dprime0, pd0}{the test and its null, as in
    \code{\link{estimate}}; by default the test against guessing.}
  \item{statistic}{\code{"exact"} (the exact binomial test), or the
    conventions of published tables and of sensR's \code{discrimPwr} and
    \code{discrimSS}: \code{"normal"}, the normal approximation, and
    \code{"cont.normal"}, with the continuity correction.  Under these the
    critical count, the power and the number of trials are the
    approximation's (the trials rounded to the nearest, and
    \code{stable_trials} the same number): a triangle test at d' = 1, power
    0.8 needs 202 trials exactly, 197 by \code{"normal"} and 209 by
    \code{"cont.normal"}.}
  \item{errors}{\code{"raise"} or \code{"na"}, as in \code{\link{pc}}.}
  \item{data}{a data frame (or list) whose columns the other arguments may
    name, as in \code{with(data, ...)}: \code{estimate(correct, trials,
    data = df)}; \code{NULL}, the default, for none.}
  \item{\dots}{\code{power}, the older name of \code{power_for_trials},
    takes its arguments; called as \code{stats::power} is, with at most
    \code{lambda} (\code{power(1/3)}, as in \code{binomial(link =
    power(1/3))}), it is \code{\link[stats]{power}}, the link function,
    which attaching mafc would otherwise hide.}
}
\details{
  The difference test is significant from the critical count c*, the
  smallest c with P(X >= c | N, Pc0) <= alpha (Pc0 = p_g, the guessing
  rate, against guessing); its power is P(X >= c* | N, Pc(d')).  A
  critical count of N + 1 means that not even N correct out of N would be
  significant; the power is then 0.  The similarity test rejects for at
  most c* correct, the largest c with P(X <= c | N, Pc0) <= alpha (-1 if
  none), and its power is P(X <= c* | N, Pc(d')).

  Exact power is not monotone in N: it drops each time c* steps up.
  \code{trials} is the smallest N whose power reaches the target;
  \code{stable_trials} the smallest N from which every N up to ten times it
  reaches it too, the safer number to plan with.  Numbers of trials up to
  \eqn{10^7}{10^7} are searched; a target no such N reaches is refused with a
  sentence saying so.

  All arguments but \code{test} and \code{errors} are recycled.
}
\value{
  A data frame with one row per element, led by \code{task} when
  \code{task} is given and by \code{k} when \code{k} is given.
  \code{power_for_trials}: then \code{dprime}, \code{trials} and \code{alpha} as
  given, and
@FIELDS Power@
  \code{trials_for_power}: \code{dprime}, \code{alpha} and
  \code{target_power} as given, and
@FIELDS SampleSize@
}
\seealso{\code{\link{estimate}}, \code{\link{compare}}.}
\examples{
power_for_trials(1, trials = 30, k = 3)
power_for_trials(1, trials = 16:17, k = 3)          # more trials, less power
trials_for_power(c(0.5, 1, 1.5), power = 0.8, k = 3)
trials_for_power(1, power = 0.9, k = 3, alpha = 0.01)

# Planning a triangle similarity test: how many assessors show, with power
# 0.8, that at most 30\% discriminate when the products are the same?
trials_for_power(0, power = 0.8, task = "triangle", test = "similarity", pd0 = 0.3)
power_for_trials(c(0, 0.5), trials = 100, task = "triangle", test = "similarity", pd0 = 0.3)
}
