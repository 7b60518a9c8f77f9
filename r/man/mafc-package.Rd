\name{mafc-package}
\alias{mafc-package}
\alias{mafc}
\docType{package}
\title{d' and Proportion Correct for Forced-Choice Tasks}
\description{
  Converts between the sensitivity index d' and the proportion correct Pc of
  a K-alternative forced-choice task under the equal-variance Gaussian model
  of signal detection,
  \deqn{Pc(K, d') = \int \phi(x - d') \Phi(x)^{K-1} dx,}{Pc(K, d') = integral of phi(x - d') Phi(x)^(K-1) dx,}
  and the same for the duo-trio, triangle, tetrad, ABX, same-different,
  dual-pair and match-to-sample tasks and the double protocols; estimates d' from counts of correct answers with
  difference and similarity tests, compares groups, and plans experiments by
  the power of those tests.  The numbers are those of the
  \command{mafc} command-line tool and of the Python module, computed by the
  same C++ code: about \eqn{10^{-14}}{1e-14} relative accuracy for every K
  from 2 to 2147483647 and every d', the error rate 1 - Pc to full relative
  accuracy where Pc rounds to 1.
}
\details{
  \tabular{ll}{
    \code{\link{pc}}, \code{\link{error_rate}}, \code{\link{pc_slope}} \tab Pc, 1 - Pc and dPc/dd' from d' \cr
    \code{\link{dprime}}, \code{\link{dprime_from_error_rate}} \tab d' from Pc or from 1 - Pc \cr
    \code{\link{rates}} \tab d' and the criterion from hit and false-alarm rates \cr
    \code{\link{estimate}} \tab d', its standard error, confidence interval, Pd and tests from counts \cr
    \code{\link{power}}, \code{\link{trials_for_power}} \tab power of those tests, and the trials they need \cr
    \code{\link{compare}} \tab whether several groups share one d' \cr
    \code{\link{plot.mafc_estimate}} \tab estimates drawn on their Pc curves \cr
  }
  Every function is vectorised over its arguments with R's recycling rules;
  \code{NA} in an argument gives \code{NA} in that element of the result.
  An input the models refuse raises a condition of class
  \code{\link{mafc_domain_error}} carrying the command line's sentence;
  \code{errors = "na"} turns such elements into \code{NA} with one warning.

  Every function takes a task and \code{k} for a task with K; the default
  \code{task = NULL} is the library's task of a call that names none, the
  K-alternative forced choice \code{"mafc"}.

  \code{power} masks \code{\link[stats]{power}} of the \pkg{stats} package
  (a link function for \code{glm}) once \pkg{mafc} is attached; write
  \code{stats::power} for that one.  Likewise \code{compare} masks the
  function of that name of \pkg{testthat} when both are attached.
}
\examples{
pc(1, k = 2)                       # 0.760...
dprime(0.9, k = 4)                 # 2.45...
error_rate(12, k = 2)              # 1 - Pc where Pc rounds to 1
estimate(c(41, 60, 15), 60, k = 3)
trials_for_power(1, power = 0.8, k = 3)
estimate(36, 80, task = "triangle", test = "similarity", pd0 = 0.3)
}
\keyword{package}
