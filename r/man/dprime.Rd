\name{dprime}
\alias{dprime}
\alias{dprime_from_error_rate}
\title{d' from Proportion Correct or from the Error Rate}
\description{
  The sensitivity d' whose proportion correct is \code{pc} in a
  K-alternative forced-choice task (negative below chance, 1/K), and the
  same from the error rate 1 - Pc, which keeps its digits when Pc is too
  close to 1 to be held as a double.
}
\usage{
dprime(pc, k = NULL, task = NULL, errors = c("raise", "na"), exact = FALSE)
dprime_from_error_rate(error_rate, k = NULL, task = NULL, errors = c("raise", "na"),
                       exact = FALSE)
}
\arguments{
  \item{pc}{numeric: the proportion correct, strictly between 0 and 1.}
  \item{error_rate}{numeric: the error rate 1 - Pc, strictly between 0 and 1.}
  \item{k}{numeric: the number of alternatives K, a whole number from 2 to
    2147483647 for \code{"mafc"} and \code{"double-mafc"} (2 to 500 for
    \code{"match-to-sample"}).
    Leave it out for the tasks that take no K; an element whose K is
    \code{NA} has no K (\code{NA} for a task that needs one).}
  \item{task}{character: the task, as in \code{\link{pc}}.  For every
    task but \code{"mafc"} and \code{"double-mafc"} a Pc at or below the task's guessing rate has no
    positive d' and is refused.
    \code{NULL}, the default, is \code{"mafc"}.}
  \item{errors}{\code{"raise"} or \code{"na"}, as in \code{\link{pc}}.}
  \item{exact}{as in \code{\link{pc}}: \code{TRUE} for the engine itself
    on vectors of 512 elements or more (d' within \eqn{10^{-12}}{1e-12} of
    it otherwise).}
}
\details{
  The inverse of \code{\link{pc}} to a few units in the last place: the
  root of Pc(K, d') = \code{pc}, found by the engine's own solver, which
  reports non-convergence as an error rather than returning a last value.
  Recycling, \code{NA} and errors as in \code{\link{pc}}.
}
\value{A numeric vector as long as the longest argument.}
\seealso{\code{\link{pc}}, \code{\link{estimate}} for d' from counts.}
\examples{
dprime(0.9, k = 4)                         # 2.4515694261007681
dprime(c(0.6, 0.75, 0.9), k = 2)
dprime(0.2, k = 4)                         # below chance: negative
dprime_from_error_rate(1e-20, k = 2)       # Pc = 1 - 1e-20 is 1 as a double
dprime(c(0.6, 1.5), k = 2, errors = "na")  # 1.5 is not a proportion
dprime(c(0.5, 0.8, 0.95), task = "tetrad")  # a task without K
}
