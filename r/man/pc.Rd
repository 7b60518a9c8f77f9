\name{pc}
\alias{pc}
\alias{error_rate}
\alias{pc_slope}
\title{Proportion Correct, Error Rate and Slope from d'}
\description{
  The proportion correct Pc of a K-alternative forced-choice task for a
  sensitivity d', its complement the error rate 1 - Pc, and the slope
  \eqn{\partial Pc / \partial d'}{dPc/dd'}, from the precise engine.
}
\usage{
pc(dprime, k = NULL, task = NULL, errors = c("raise", "na"), exact = FALSE)
error_rate(dprime, k = NULL, task = NULL, errors = c("raise", "na"),
           exact = FALSE)
pc_slope(dprime, k = NULL, task = NULL, errors = c("raise", "na"),
         exact = FALSE)
}
\arguments{
  \item{dprime}{numeric: the sensitivity d'.  \code{Inf} gives Pc = 1,
    \code{-Inf} Pc = 0.}
  \item{k}{numeric: the number of alternatives K, a whole number from 2 to
    2147483647 for \code{"mafc"} and \code{"double-mafc"} (2 to 500 for
    \code{"match-to-sample"}).
    Leave it out for the tasks that take no K; an element whose K is
    \code{NA} has no K (\code{NA} for a task that needs one).}
  \item{task}{character: the task, recycled like the numbers:
    \code{"mafc"} (K-alternative forced choice), \code{"duo-trio"},
    \code{"triangle"}, \code{"tetrad"}, \code{"abx"}, \code{"abx-io"},
    \code{"same-different-io"}, \code{"dual-pair"} (4IAX, differencing),
    \code{"match-to-sample"}, \code{"hexad"}, \code{"two-out-of-five"},
    \code{"two-out-of-five-forgiving"}, or a double protocol, right
    only when both runs are (Pc squared, guessing rate squared):
    \code{"double-mafc"}, \code{"double-duo-trio"}, \code{"double-triangle"}
    or \code{"double-tetrad"}.  Every task but \code{"mafc"} and
    \code{"double-mafc"} has a Pc symmetric in d' and its inverse gives the d'
    of at least 0.
    \code{NULL}, the default, is \code{"mafc"}.}
  \item{errors}{\code{"raise"} (the default) to stop at the first invalid
    element with a \code{\link{mafc_domain_error}}, \code{"na"} to give
    \code{NA} for each invalid element and one warning saying how many.}
  \item{exact}{\code{FALSE} (the default): vectors of 512 elements or more
    are answered from verified interpolation tables of the engine, each
    piece checked against the engine when built (Pc and 1 - Pc within
    \eqn{10^{-13}}{1e-13} relative, the slope within
    \eqn{10^{-12}}{1e-12}); \code{TRUE} computes every element with the
    engine itself.  Shorter vectors always are.}
}
\details{
  \deqn{Pc(K, d') = \int \phi(x - d') \Phi(x)^{K-1} dx}{Pc(K, d') = integral of phi(x - d') Phi(x)^(K-1) dx}
  is computed in double precision to about \eqn{10^{-14}}{1e-14} relative
  accuracy.  \code{error_rate} computes 1 - Pc directly, so that it keeps its
  digits where Pc rounds to 1 (d' above about 8 for K = 2).  Values below
  the smallest normal double underflow to 0.

  The arguments are recycled to the length of the longest (R's rules, with
  R's warning when a length does not divide it); the result keeps the
  names, \code{dim} and \code{dimnames} of \code{dprime}, or of \code{k}
  when only that one is as long as the result.  \code{NA} in any argument
  gives \code{NA}, \code{NaN} in \code{dprime} gives \code{NaN}.
}
\value{A numeric vector as long as the longest argument.}
\seealso{\code{\link{dprime}} for the inverse; \code{\link{mafc_domain_error}}.}
\examples{
pc(1, k = 2)                          # 0.76024993890652326
pc(c(-1, 0, 1, 2), k = 4)             # recycled: one K for every d'
outer(c(0.5, 1), c(2, 4, 8), pc)      # d' along rows, K along columns
error_rate(c(8, 10, 12), k = 2)       # 1 - Pc beyond where Pc rounds to 1
pc_slope(0, k = c(2, 4, 8))
pc(c(1, NA), k = 2)                   # NA in, NA out
pc(1, k = c(2, 1), errors = "na")     # K = 1 is refused: NA and a warning
tryCatch(pc(1, k = 1.5), mafc_domain_error = conditionMessage)
pc(c(0.5, 1, 2), task = "triangle")   # a task without K
pc(1, k = 3, task = "match-to-sample")
}
