\name{replicated}
\alias{replicated}
\alias{assessors}
\alias{replicated_power}
\alias{assessors_for_power}
\title{Replicated Tests across Assessors: Beta-Binomial Models, Power and Assessors}
\description{
  Several assessors, each tested several times on one task: the
  beta-binomial or chance-corrected beta-binomial fit in sensR's mean
  \code{mu} and over-dispersion \code{gamma} (\command{mafc replicated}),
  each assessor's own proportion with its exact interval
  (\command{mafc replicated --assessors}), the power of a design of
  assessors times replications and the assessors for a target power
  (\command{mafc replicated-power}).
}
\usage{
replicated(correct, trials, k = NULL, task = NULL, model = "chance-corrected",
           level = 0.95, test = "difference", dprime0 = NULL, pd0 = NULL,
           no_overdispersion = FALSE, data = NULL)
assessors(correct, trials, level = 0.95, errors = c("raise", "na"), data = NULL)
replicated_power(dprime = NULL, gamma, assessors, replications, k = NULL,
                 task = NULL, model = "chance-corrected", alpha = 0.05,
                 test = "difference", dprime0 = NULL, pd0 = NULL, pd = NULL,
                 draws = 10000, seed = 1, errors = c("raise", "na"))
assessors_for_power(dprime = NULL, gamma, replications, power, k = NULL,
                    task = NULL, model = "chance-corrected", alpha = 0.05,
                    test = "difference", dprime0 = NULL, pd0 = NULL, pd = NULL,
                    draws = 10000, seed = 1, errors = c("raise", "na"))
}
\arguments{
  \item{correct, trials}{numeric: each assessor's correct answers and
    trials, recycled (one panel for \code{replicated}).}
  \item{k, task, test, dprime0, pd0}{as in \code{\link{estimate}}.}
  \item{model}{\code{"chance-corrected"} (Pc = p_g + (1 - p_g) pi, pi ~
    Beta: mu is the mean Pd) or \code{"beta-binomial"} (Pc ~ Beta: mu is
    the mean Pc).}
  \item{level}{numeric: the confidence level of the intervals.}
  \item{no_overdispersion}{logical: hold gamma at 0, the binomial on the
    pooled answers.}
  \item{dprime, pd}{numeric: the true mean as d' or as Pd (one of them).}
  \item{gamma}{numeric: the true over-dispersion, in [0, 1].}
  \item{assessors, replications}{numeric: the design.}
  \item{power}{numeric: the target power.}
  \item{alpha}{numeric: the level of the test.}
  \item{draws, seed}{numeric: the simulated panels and the seed of the
    simulation, for the tests whose power is simulated.}
  \item{errors}{\code{"raise"} or \code{"na"}, as in \code{\link{pc}}.}
  \item{data}{a data frame (or list) whose columns the other arguments may
    name, as in \code{with(data, ...)}: \code{estimate(correct, trials,
    data = df)}; \code{NULL}, the default, for none.}
}
\details{
  The fit maximises the likelihood on the closed square of mu and gamma,
  the edges gamma = 0 and mu at 0 or 1 exactly.  Intervals are
  profile-likelihood intervals for mu mapped to Pc, Pd and d'.  The
  over-dispersion test refers G^2 to the 50:50 mixture of chi-square(0) and
  chi-square(1).  The difference test against guessing is the exact pooled
  binomial test (exact under its null, where nobody discriminates), whose
  power is computed exactly by convolving the assessors' beta-binomial
  counts; the tests against d'0 or Pd0 use the signed profile likelihood
  root, whose power is simulated with its Monte Carlo error.  The simulated
  panels share their random numbers across numbers of assessors (a panel of
  J + 1 assessors is the panel of J with one more), so
  \code{assessors_for_power} for those tests searches J on the same panels
  and returns the J whose simulated power reaches \code{power} while J - 1's
  does not, with both powers (\code{power}, \code{power_below}) and
  \code{mc_error}; each J tried costs \code{draws} fits (seconds), and
  Ctrl-C (Esc) stops the search.
}
\value{
  Data frames with the command line's columns: \code{replicated} one row
  (\code{assessors, correct, trials, mu, se_mu, mu_lower, mu_upper, gamma,
  se_gamma, loglik, pc, se_pc, pc_lower, pc_upper, pd, se_pd, pd_lower,
  pd_upper, dprime, se_dprime, dprime_lower, dprime_upper, g2,
  p_overdispersion, p_chance} and, when a task or a test is asked for,
  \code{test_statistic, p_value}), \code{assessors} one row per assessor,
  the power functions one row per element of their recycled arguments.
}
\examples{
x <- c(4, 1, 2, 3, 0, 1, 2, 1, 3, 2, 1, 2)
replicated(x, 4, task = "triangle")
assessors(x, 4)
replicated_power(pd = 0.3, gamma = 0.2, assessors = 12, replications = 4,
                 task = "triangle")
assessors_for_power(pd = 0.3, gamma = 0.2, replications = 4, power = 0.9,
                    task = "triangle")
\donttest{
assessors_for_power(pd = 0.1, gamma = 0.1, replications = 4, power = 0.8,
                    task = "triangle", test = "similarity", pd0 = 0.3, draws = 2000)
}
}
