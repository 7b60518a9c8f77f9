\name{mafc_link}
\alias{mafc_link}
\title{The d' Scale as a Link of binomial()}
\description{
  A \code{"link-glm"} object for \code{\link{binomial}}: the linear
  predictor is \eqn{\eta = \ln d'}{eta = ln d'} and
  \eqn{\mu = (1 - \lambda) Pc_{task}(e^\eta) + \lambda p_g}{mu = (1 - lapse) Pc_task(exp(eta)) + lapse p_g},
  with the engine's own Pc and slope, exact as Pc approaches 1 or the
  guessing rate.
}
\usage{
mafc_link(task = NULL, k = NULL, lapse = 0)
}
\arguments{
  \item{task}{a task, as in \code{\link{pc}}.
    \code{NULL}, the default, is \code{"mafc"}.}
  \item{k}{its K, for a task that takes one.}
  \item{lapse}{a lapse rate held at this value.}
}
\details{
  \code{glm(cbind(correct, trials - correct) ~ log(x), family =
  binomial(link = mafc_link("mafc", k = 4)))} fits
  \eqn{d' = (x/\alpha)^\beta}{d' = (x/alpha)^beta}: the slope is
  \eqn{\beta}{beta} and \eqn{\alpha = \exp(-b_0/b_1)}{alpha = exp(-intercept/slope)}.
  \code{linkinv} returns the largest double below 1 where Pc rounds to 1
  (binomial() needs \eqn{0 < \mu < 1}{0 < mu < 1}); \code{linkfun}, which
  glm() uses for its start, is exact between the guessing rate and the
  lapse's ceiling and finite outside.  glm() stops on the deviance's change;
  a smaller \code{epsilon} in \code{\link{glm.control}} brings its
  coefficients closer to the maximum of \code{\link{fit_psychometric}}.
}
\value{An object of class \code{"link-glm"}.}
\examples{
x <- c(0.4, 0.7, 1, 1.5, 2.2, 3.5)
correct <- c(14, 19, 27, 38, 46, 50)
glm(cbind(correct, 50 - correct) ~ log(x),
    family = binomial(link = mafc_link("mafc", k = 4)))
}
