\name{compare}
\alias{compare}
\alias{print.mafc_comparison}
\alias{as.data.frame.mafc_comparison}
\title{Do Several Groups Share One d'?}
\description{
  From each group's correct answers out of its trials on one task (or a
  task of its own): the
  likelihood-ratio test that all groups share one d', the common d' with its
  interval and its test against a null, and each group's own estimate; the
  numbers of \command{mafc compare}.
}
\usage{
compare(correct, trials, group = NULL, task = NULL, k = NULL, level = 0.95,
        dprime0 = NULL, pd0 = NULL, ci = "exact", test = "difference",
        statistic = "exact", errors = c("raise", "na"), data = NULL)
\method{print}{mafc_comparison}(x, digits = getOption("digits"), ...)
\method{as.data.frame}{mafc_comparison}(x, ...)
}
\arguments{
  \item{correct, trials}{numeric: each group's counts, recycled against
    each other; at least two groups.}
  \item{group}{the groups' names, recycled likewise; by default 1, 2, ...}
  \item{task}{character: the one task of every group, as in
    \code{\link{estimate}}; or one task per group, recycled with the
    counts, to compare groups of different tasks.
    \code{NULL}, the default, is \code{"mafc"}.}
  \item{k}{numeric: the one K of every group, for a task that takes one;
    or one K per group (\code{NA} for a group whose task has none).}
  \item{level}{numeric: the confidence level of the intervals.}
  \item{dprime0, pd0}{the null of the test of each group's and the common
    d', one value, as in \code{\link{estimate}}; neither is the test against
    guessing.}
  \item{ci, test, statistic}{single choices, as in \code{\link{estimate}}.}
  \item{errors}{\code{"raise"} or \code{"na"}: a group whose counts are
    refused raises a \code{\link{mafc_domain_error}}, or becomes a row of
    \code{NA} with one warning (and the test is then \code{NA}).}
  \item{data}{a data frame (or list) whose columns the other arguments may
    name, as in \code{with(data, ...)}: \code{estimate(correct, trials,
    data = df)}; \code{NULL}, the default, for none.}
  \item{x}{the result of \code{compare}.}
  \item{digits}{significant digits printed.}
  \item{\dots}{passed to \code{\link{print.data.frame}}; ignored by
    \code{as.data.frame}, which gives the tidy frame: the groups' rows and
    the common one (\code{"all"}), with the test in the columns
    \code{statistic}, \code{df} and \code{p.value}.}
}
\details{
  On one task d' and Pc determine each other, so "one d'" is "one Pc",
  whose maximum-likelihood estimate is the pooled proportion; each group's
  is its own proportion, both taken in the parameter space (raised to the
  guessing rate for a task without d' below it).  The statistic is
  \deqn{G^2 = \sum_i 2[\ell_i(\hat P_i) - \ell_i(\hat P)],}{G^2 = sum 2 [l_i(own Pc) - l_i(common Pc)],}
  referred to the chi-square distribution with groups - 1 degrees of
  freedom.  The common d', its interval, Pd and the test against the null
  are those of the pooled counts, which are sufficient for the common Pc.

  A group with \code{NA} counts has an \code{NA} row, and the test and
  the common row are then \code{NA}.  A comparison refused as a whole (one
  group, a task that refuses K, a null outside its range) raises a
  \code{\link{mafc_domain_error}} whatever \code{errors} says.

  Groups of different tasks (a \code{task} or \code{k} per group) have no
  pooled proportion: the common d' maximises the likelihood summed over
  the groups, its interval is the likelihood-ratio one and its test the
  likelihood root (a null as \code{dprime0}); the common row's Pc and Pd
  are \code{NA}, and \code{groups} gains the columns \code{task} and
  \code{k}, as \command{mafc compare} with a task column writes them.
}
\value{
  A list of class \code{c("mafc_comparison", "htest")}: R's fields of a
  test, as \code{\link{prop.test}} gives them for k groups
  (\code{statistic}, G^2 named \code{"G^2"}; \code{parameter}, its
  degrees of freedom \code{df}; \code{p.value}; \code{estimate}, each
  group's d'; \code{method}; \code{alternative}, \code{"two.sided"};
  \code{data.name}), printed as \code{\link{binom.test}}'s are and then
  the groups' rows; and the columns of \command{mafc compare}:
@FIELDS Comparison@
  \item{common}{a one-row data frame, the group \code{"all"}: the pooled
    counts and the common d' with the columns of \code{groups}; its
    \code{p_value} is the test of the common d'.}
  \item{groups}{a data frame, one row per group: \code{group, correct,
    trials, pc, dprime, se, ci_lower, ci_upper, pd, pd_lower, pd_upper,
    p_value} (and \code{test_statistic} for the statistics
    \code{"likelihood"}, \code{"score"} and \code{"wald"}), each group's
    estimate and the test of its d'; the se of \code{common} is that of the
    common d', from the observed information of the summed likelihood.}
  \item{task, k}{the task and K compared on (\code{k} \code{NULL} for a
    task without K; both \code{NULL} across tasks).}
  \code{rbind(x$groups, x$common)} with \code{chi_square}, \code{df} and
  \code{p_same} on the last row is the table \command{mafc compare}
  writes.
}
\seealso{\code{\link{estimate}}.}
\examples{
# Three panels ran the same triangle test: do they discriminate alike?
compare(c(25, 20, 30), trials = 40, group = c("Lyon", "Porto", "Turku"),
        task = "triangle")

# Two listeners in 3-AFC, and the common d' tested against d'0 = 1
x <- compare(c(41, 35), 60, k = 3, dprime0 = 1)
x$p_same
x$common[c("dprime", "ci_lower", "ci_upper", "p_value")]

# A triangle, a duo-trio and a 2-AFC panel: one d' across the tasks?
compare(c(60, 45, 55), 100, task = c("triangle", "duo-trio", "mafc"),
        k = c(NA, NA, 2))
}
