\name{compare_pairs}
\alias{compare_pairs}
\alias{as.data.frame.mafc_pairs}
\alias{print.mafc_pairs}
\title{Post-hoc Comparisons of Groups' d' in Pairs}
\description{
  The groups of \code{\link{compare}} in pairs (\command{mafc compare
  --pairs}): every pair, or each group against a control, with the
  difference of d', its standard error, the Wald interval and the
  two-sided test of equal d', the p-values adjusted for the family of pairs,
  and for all pairs the compact letter display.
}
\usage{
compare_pairs(correct, trials, group = NULL, task = NULL, k = NULL,
              level = 0.95, control = NULL, adjust = "holm",
              test = "likelihood", data = NULL)
\method{as.data.frame}{mafc_pairs}(x, ...)
\method{print}{mafc_pairs}(x, ...)
}
\arguments{
  \item{correct, trials, group, task, k, level}{as in \code{\link{compare}}.}
  \item{control}{character: the name of the control group; \code{NULL} for
    every pair.}
  \item{adjust}{the adjustment of the p-values, by the names of R's
    \code{p.adjust}: \code{"holm"}, \code{"bonferroni"}, \code{"hochberg"},
    \code{"BH"} or \code{"none"}; the numbers agree with \code{p.adjust}'s.}
  \item{test}{\code{"likelihood"}: the likelihood-ratio test of the pair
    (its G^2 on 1 degree of freedom); \code{"wald"}: Wald's z on the
    difference.}
  \item{data}{a data frame (or list) whose columns the other arguments may
    name, as in \code{with(data, ...)}: \code{estimate(correct, trials,
    data = df)}; \code{NULL}, the default, for none.}
  \item{x}{the result of \code{compare_pairs}.}
  \item{\dots}{ignored (\code{as.data.frame}); passed to \code{print}.}
}
\details{
  The difference is the first group's d' minus the second's, its standard
  error \eqn{\sqrt{se_1^2 + se_2^2}}{sqrt(se1^2 + se2^2)} from the groups'
  own estimates, the interval difference -/+ z se.  A group with all
  correct (or none) has an infinite d' and no standard error: its Wald
  statistic and interval are NA, while the likelihood-ratio test stands.
  Groups that share a letter do not differ at an adjusted p of 1 - level
  or more; \code{"a"} goes to the largest d'.
}
\value{
  A list of class \code{"mafc_pairs"}: \code{pairs}, a data frame with the columns \code{group, versus,
  difference, se, ci_lower, ci_upper, statistic, p_value, p_adjusted};
  \code{letters}, the letters named by group (\code{NULL} against a
  control).  \code{as.data.frame} gives the pairs with each group's letters
  (\code{group_letters}, \code{versus_letters}) when there are letters.
}
\examples{
compare_pairs(c(25, 20, 30, 40), 40, task = "triangle")
compare_pairs(c(25, 20, 30), 40, task = "triangle", control = "1",
              adjust = "bonferroni", test = "wald")
}
