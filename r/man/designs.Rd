\name{yes_no}
\alias{yes_no}
\alias{yes_no_power}
\alias{yes_no_trials}
\alias{same_different}
\alias{same_different_power}
\alias{two_ac}
\alias{two_ac_power}
\title{Designs with a Response Bias from Counts: Yes-No, Same-Different, 2-AC}
\description{
  The sensitivity d' and the observer's criterion from the counts of a
  yes-no (A-not-A), same-different or 2-AC design, by maximum likelihood,
  with standard errors, profile-likelihood intervals and tests, and the
  exact power of those tests (\command{mafc yes-no},
  \command{mafc same-different}, \command{mafc 2ac}).
}
\usage{
yes_no(hits, signal_trials, false_alarms, noise_trials, level = 0.95,
       correction = "none", test = "fisher", dprime0 = 0,
       errors = c("raise", "na"), data = NULL)
yes_no_power(dprime, criterion, signal_trials, noise_trials = signal_trials,
             alpha = 0.05, test = "fisher", dprime0 = 0,
             errors = c("raise", "na"), data = NULL)
yes_no_trials(dprime, criterion, power, alpha = 0.05, test = "fisher",
              dprime0 = 0, errors = c("raise", "na"), data = NULL)
same_different(same_same, different_same, same_different, different_different,
               level = 0.95, test = "likelihood", errors = c("raise", "na"), data = NULL)
same_different_power(tau, dprime, same_pairs, different_pairs = same_pairs,
                     alpha = 0.05, test = "likelihood", errors = c("raise", "na"), data = NULL)
two_ac(prefer_a, no_preference, prefer_b, level = 0.95, dprime0 = 0,
       statistic = "likelihood", alternative = "two-sided",
       errors = c("raise", "na"), data = NULL)
two_ac_power(tau, dprime, trials, alpha = 0.05, dprime0 = 0,
             statistic = "likelihood", alternative = "two-sided",
             errors = c("raise", "na"), data = NULL)
}
\arguments{
  \item{hits, signal_trials, false_alarms, noise_trials}{numeric counts:
    "A" answers on A (signal) trials, the A trials, "A" answers on not-A
    (noise) trials, the not-A trials; recycled.}
  \item{same_same, different_same, same_different, different_different}{numeric
    counts: "same" and "different" answers on same pairs, then on
    different pairs.}
  \item{prefer_a, no_preference, prefer_b}{numeric counts of the three
    answers of a 2-AC trial.}
  \item{level}{the confidence level of the intervals (one number).}
  \item{correction}{\code{"none"}, \code{"loglinear"} or \code{"half"}: moves
    the point estimates of yes-no (and their standard errors) at rates of 0
    or 1; the intervals and tests stay those of the counts.}
  \item{test}{the one-sided difference test: \code{"fisher"} (Fisher's exact
    test of the 2 x 2 table) or \code{"likelihood"} (the signed likelihood
    root).}
  \item{dprime0}{the null d'0 (one number); Fisher's test is of d'0 = 0.}
  \item{dprime, criterion, tau}{numeric: the true parameters a power is
    computed at.}
  \item{power}{numeric: the power the number of trials should reach.}
  \item{same_pairs, different_pairs, trials}{numeric: the numbers of trials.}
  \item{alpha}{numeric: the significance level.}
  \item{statistic}{\code{"likelihood"} or \code{"wald"}.}
  \item{alternative}{\code{"two-sided"} (the preference test),
    \code{"greater"} (difference) or \code{"less"} (similarity, with
    \code{dprime0} > 0).}
  \item{errors}{\code{"raise"} or \code{"na"}, as in \code{\link{pc}}.}
  \item{data}{a data frame (or list) whose columns the other arguments may
    name, as in \code{\link{estimate}}.}
}
\details{
  Yes-no: H = Phi(d'/2 - c), F = Phi(-d'/2 - c), so d' = z(H) - z(F) and
  the criterion c = -(z(H) + z(F))/2 (positive for an observer who holds
  back from answering "A").  A count of 0 or n gives an infinite estimate
  and an interval that is finite on the side the counts bound.

  Same-different (the differencing model): "same" when the two sensations
  differ by less than tau, P(same | same pair) = 2 Phi(tau/sqrt(2)) - 1,
  P(same | different pair) = Phi((tau - d')/sqrt(2)) - Phi((-tau - d')/sqrt(2)).
  d' is 0 when different pairs are called "same" at least as often as same
  pairs, and infinite when none is.

  2-AC: P(prefer A) = Phi((-tau - d')/sqrt(2)), P(prefer B) =
  1 - Phi((tau - d')/sqrt(2)); d' is positive when B is preferred.

  The power functions sum the probabilities of every outcome the test
  rejects, exactly (both binomials; every trinomial outcome for 2-AC).
}
\value{A data frame, one row per element of the recycled arguments, with
  the columns the command line writes (the counts or parameters, then the
  results).}
\examples{
yes_no(30, 50, 10, 50)
yes_no(20, 20, 0, 20, test = "likelihood")   # all hits, no false alarm
yes_no_power(1, 0, 20)
same_different(8, 5, 4, 9)
two_ac(2, 2, 6)
two_ac_power(0.5, 0.7, 30)
}
