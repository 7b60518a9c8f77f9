\name{estimate}
\alias{estimate}
\title{d' from Counts of Correct Answers}
\description{
  From \code{correct} answers out of \code{trials} of a forced-choice task:
  the maximum-likelihood d' with its standard error, a confidence interval,
  the exact test that the listener guesses, and once a task or a test is
  asked for, the proportion of discriminators with its interval and the
  p-value of a difference or similarity test.  One row per element of the
  recycled arguments, with the columns of \command{mafc estimate}.
}
\usage{
estimate(correct, trials, k = NULL, task = NULL, level = 0.95,
         ci = "exact", correction = "none", test = "difference", dprime0 = NULL,
         pd0 = NULL, statistic = "exact", errors = c("raise", "na"), data = NULL)
}
\arguments{
  \item{correct}{numeric: the number of correct answers, a whole number
    from 0 to \code{trials}.}
  \item{trials}{numeric: the number of trials, a whole number from 1 to
    \eqn{10^7}{10^7}.}
  \item{k}{numeric: the number of alternatives K for a task that takes one
    (\code{"mafc"}: from 2 to 2147483647); left out, or \code{NA}, for a
    task without K.}
  \item{task}{character: the task, one of the names \code{\link{pc}}
    takes (\code{"mafc"}, \code{"triangle"}, \code{"duo-trio"},
    \code{"tetrad"}, ...).
    \code{NULL}, the default, is \code{"mafc"}.}
  \item{level}{numeric: the confidence level of the interval, strictly
    between 0 and 1.}
  \item{ci}{\code{"exact"} for the Clopper-Pearson interval of the
    proportion, \code{"lr"} for the likelihood-ratio interval; either is
    mapped through d'.}
  \item{correction}{\code{"none"}, \code{"loglinear"} ((correct + 0.5) /
    (trials + 1)) or \code{"half"} (0 correct taken as 0.5, all correct as
    trials - 0.5), for a finite d' at 0 or all correct.}
  \item{test}{\code{"difference"}: H0 d' <= d'0 against d' > d'0, or
    \code{"similarity"}: H0 d' >= d'0 against d' < d'0.}
  \item{dprime0, pd0}{numeric: the null hypothesis as a d' of at least 0
    or as a proportion of discriminators in [0, 1), at most one of them;
    neither is the test against guessing (d'0 = 0).}
  \item{statistic}{the p-value's statistic: \code{"exact"} (the binomial
    tail, the one to trust for small counts), or the one-sided normal
    approximations \code{"likelihood"} (signed root of the deviance),
    \code{"score"} or \code{"wald"}.}
  \item{errors}{\code{"raise"} or \code{"na"}, as in \code{\link{pc}}.}
  \item{data}{a data frame (or list) whose columns the other arguments may
    name, as in \code{with(data, ...)}: \code{estimate(correct, trials,
    data = df)}; \code{NULL}, the default, for none.}
}
\details{
  The correction changes only \code{pc}, \code{dprime} and \code{se}; the
  interval and \code{p_chance} always come from the raw counts.  The exact
  interval never covers less than the level; the likelihood-ratio one is
  narrower, with coverage close to the level on average.  Both are infinite
  on the side of a perfect (or zero) score.

  The guessing rate p_g of the task (1/K for m-AFC, 1/3 for the triangle,
  1/2 for the duo-trio) is the chance level throughout.  On every task but
  m-AFC a proportion at or below p_g gives d' = 0, the edge of the
  parameter space, with the interval's lower bound 0; m-AFC keeps its
  negative d' below chance.  The null's Pc is Pc0 = Pc(d'0), or
  p_g + Pd0 (1 - p_g); the exact difference test's p-value is
  P(X >= correct | trials, Pc0), the similarity test's P(X <= correct |
  trials, Pc0).

  \code{correct}, \code{trials}, \code{k}, \code{level}, \code{task}
  and \code{dprime0} or \code{pd0} are recycled; \code{ci},
  \code{correction}, \code{test}, \code{statistic} and \code{errors}
  are single choices.  A row with \code{NA} in any argument, or refused under
  \code{errors = "na"}, has \code{NA} in its computed columns and keeps the
  counts it was given.
}
\value{
  A data frame of class \code{c("mafc_estimate", "data.frame")} (see
  \code{\link{plot.mafc_estimate}}) with the columns
  \item{task}{the task, when \code{task} is given.}
  \item{k, correct, trials}{K and the counts, as given (numbers: counts go
    beyond R's integers); \code{k} only when \code{k} is given.}
@FIELDS Estimate@
  Every other surface (the command line, Python, the web page) names these
  fields the same way.
}
\seealso{\code{\link{plot.mafc_estimate}}, \code{\link{power}},
  \code{\link{compare}}.}
\examples{
estimate(c(41, 60, 15), trials = 60, k = 3)
estimate(40, 50, k = 2, ci = "lr", level = 0.9)
estimate(50, 50, k = 2, correction = "loglinear")

# A data frame of listeners, one row each
subjects <- data.frame(listener = c("A", "B", "C", "D"),
                       correct = c(73, 31, 100, 19), trials = 100)
rows <- with(subjects, estimate(correct, trials, k = 4))
cbind(subjects["listener"], rows[c("dprime", "ci_lower", "ci_upper", "p_chance")])

# A triangle test: 36 of 80 assessors chose the odd sample.  Is the
# difference at most 30\% discriminators (a similarity test)?
estimate(36, 80, task = "triangle")
estimate(36, 80, task = "triangle", test = "similarity", pd0 = 0.3)
estimate(36, 80, task = "tetrad", dprime0 = 0.5, statistic = "likelihood")
}
