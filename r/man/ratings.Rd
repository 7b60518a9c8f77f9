\name{ratings}
\alias{ratings}
\alias{print.mafc_ratings}
\alias{plot.mafc_ratings}
\title{A-not-A with Sureness Ratings: ROC, d_a and the z-ROC Slope}
\description{
  A 2 x J table of sureness ratings (A and not-A presentations, J
  categories) fitted by the equal- and the unequal-variance
  cumulative-probit model by maximum likelihood, as \command{mafc ratings}:
  d_a, the slope of the z-ROC, the thresholds, the area under the ROC with
  its interval, the likelihood-ratio test of equal variances and the
  empirical ROC points.  \code{plot()} draws the ROC (or the z-ROC) with
  the fitted curves.
}
\usage{
ratings(signal, noise, level = 0.95, model = "both")
\method{print}{mafc_ratings}(x, digits = getOption("digits"), ...)
\method{plot}{mafc_ratings}(x, z = FALSE, main = NULL, xlab = NULL, ylab = NULL,
     legend = TRUE, col = c("#0072B2", "#D55E00"), ...)
}
\arguments{
  \item{signal, noise}{numeric counts of the A and of the not-A row, one
    per category, from the surest "not A" (category 1) to the surest "A"
    (J).}
  \item{level}{the confidence level of the intervals (one number).}
  \item{model}{\code{"both"}, \code{"equal"} or \code{"unequal"}: the fits
    kept in \code{fits} and \code{thresholds}.}
  \item{x}{the result of \code{ratings()}.}
  \item{digits}{digits printed.}
  \item{z}{draw the z-ROC (z(H) against z(F)) instead of the ROC.}
  \item{main, xlab, ylab}{titles; \code{NULL} for the defaults.}
  \item{legend}{draw the key.}
  \item{col}{the colours of the equal- and the unequal-variance curve.}
  \item{...}{passed to \code{print} or \code{plot}.}
}
\details{
  The model: not-A ~ N(0, 1), A ~ N(mu, sigma^2), and a rating of category
  j when the observation falls between the thresholds theta_(j-1) and
  theta_j.  The equal-variance model holds sigma at 1, so d_a = d' = mu; the
  unequal-variance model estimates sigma, the z-ROC z(H) = (mu + z(F))/sigma
  has the slope 1/sigma, and d_a = mu sqrt(2/(1 + sigma^2)) measures the
  distance between the means in units of the root mean square of the two
  standard deviations.  The AUC is Phi(d_a/sqrt(2)) in either model.
  A category nobody used is merged with its neighbour (its two thresholds
  are equal).  With two categories used the unequal-variance model is not
  identified and its values are NA, with a warning; rows that do not
  overlap give d_a = Inf (or -Inf).
}
\value{A list of class \code{"mafc_ratings"}:
@FIELDS Ratings@
  \item{fits}{a data frame, one row per model (\code{model} is
    \code{"equal"} or \code{"unequal"}) with the columns
    \code{mu, mu_se, sigma, sigma_se, da, da_se, da_lower, da_upper, slope,
    slope_se, auc, auc_lower, auc_upper, log_likelihood}, the command
    line's \code{--table fits}.}
  \item{thresholds}{a data frame: \code{model, boundary, estimate, se}.}
  \item{points}{a data frame of the empirical ROC points:
    \code{boundary, false_alarm_rate, hit_rate}.}
  \item{note}{why the unequal-variance fit is empty, or \code{""}.}
  \item{level, call}{the level and the call.}
}
\examples{
r <- ratings(c(3, 7, 10, 18, 25, 37), c(28, 25, 17, 13, 10, 7))
r
plot(r)
plot(r, z = TRUE)
}
