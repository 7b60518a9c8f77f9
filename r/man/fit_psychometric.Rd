\name{fit_psychometric}
\alias{fit_psychometric}
\alias{print.mafc_fit}
\alias{plot.mafc_fit}
\alias{as.data.frame.mafc_fit}
\title{Psychometric Functions on the d' Scale}
\description{
  Fits \eqn{Pc = (1 - \lambda) Pc_{task}(d'(x)) + \lambda p_g}{Pc = (1 - lapse) Pc_task(d'(x)) + lapse p_g}
  with \eqn{d'(x) = (x/\alpha)^\beta}{d'(x) = (x/alpha)^beta} (or
  \eqn{d' = x/\alpha}{d' = x/alpha}) by maximum likelihood to counts at
  several stimulus levels, jointly across tasks and K; the numbers of
  \command{mafc fit}.
}
\usage{
fit_psychometric(stimulus, correct, trials, task = NULL, k = NULL, group = NULL,
                 form = "power", scale = "linear", by = "group",
                 separate = character(), lapse = 0, estimate_lapse = FALSE,
                 lapse_max = 0.06, level = 0.95, threshold_dprime = numeric(),
                 threshold_pc = numeric(), threshold_task = NULL, threshold_k = 2,
                 threshold_with_lapse = FALSE, bootstrap = 1000, seed = 1,
                 test_lapse = FALSE, test_separate = character())
\method{print}{mafc_fit}(x, digits = getOption("digits"), ...)
\method{as.data.frame}{mafc_fit}(x, ...)
\method{plot}{mafc_fit}(x, main = "Psychometric functions on the d' scale", xlab = NULL,
     ylab = "Proportion correct Pc", legend = TRUE, col = NULL, ...)
}
\arguments{
  \item{stimulus, correct, trials}{numeric, one value per row (recycled):
    the stimulus x (log10 x or ln x with \code{scale = "log10"},
    \code{"ln"}), the answers correct and the trials.}
  \item{task, k, group}{each row's task, K (\code{NA} for a task without)
    and group, recycled.}
  \item{form}{\code{"power"} or \code{"linear"} (\eqn{\beta}{beta} held at 1).}
  \item{scale}{\code{"linear"}, \code{"log10"} or \code{"ln"}: how the
    stimulus is given; \eqn{\alpha}{alpha} and the thresholds are reported
    on that scale.}
  \item{by}{the unit of separate parameters: \code{"group"}, \code{"task"}
    (each task and K) or \code{"group-task"}.}
  \item{separate}{the parameters (\code{"alpha"}, \code{"beta"},
    \code{"lapse"}) with one value per unit; the others are shared.}
  \item{lapse, estimate_lapse, lapse_max}{the lapse rate held, or
    estimated within \code{[0, lapse_max]}.}
  \item{level}{the level of the profile-likelihood, bootstrap and
    Clopper-Pearson intervals.}
  \item{threshold_dprime, threshold_pc, threshold_task, threshold_k, threshold_with_lapse}{
    criteria of thresholds: a d', or a Pc of a task and K (of the observer
    who lapses when \code{threshold_with_lapse}).}
  \item{bootstrap, seed}{parametric bootstrap draws (0: none) and their seed.}
  \item{test_lapse, test_separate}{likelihood-ratio tests: lapse = 0
    (its null \eqn{\frac12\chi^2_0 + \frac12\chi^2_1}{1/2 chi2(0) + 1/2 chi2(1)}
    on the boundary) and shared against separate for the parameters named.}
  \item{x}{a fit; \code{as.data.frame} gives its \code{parameters}, one
    row per parameter and unit.}
  \item{digits}{significant digits printed.}
  \item{main, xlab, ylab, legend, col}{the figure's title, axis labels,
    whether to draw the legend, and the curves' colours.}
  \item{\dots}{passed to \code{\link{print.data.frame}} or \code{plot}.}
}
\value{
  An object of class \code{"mafc_fit"}: \code{parameters},
  \code{thresholds} and \code{tests} data frames (columns as
  \command{mafc fit --table}), \code{summary} (log-likelihood, deviance,
  df, bootstrap p-value, draws, seed), \code{fitted} (the rows with their
  unit, fitted d' and Pc, own proportion and its exact interval),
  \code{units} (alpha, beta and lapse per unit) and \code{notes}.
}
\examples{
x <- c(0.5, 1, 1.5, 2, 3)
f <- fit_psychometric(rep(x, 2), c(33, 40, 49, 55, 59, 18, 26, 38, 51, 58), 60,
                      k = rep(c(2, 4), each = 5), estimate_lapse = TRUE,
                      threshold_pc = 0.75, bootstrap = 200)
f
plot(f)
}
