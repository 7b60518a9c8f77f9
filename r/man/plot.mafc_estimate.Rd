\name{plot.mafc_estimate}
\alias{plot.mafc_estimate}
\title{Estimates Drawn on Their Pc Curves}
\description{
  Draws Pc against d' for every task and K among the rows of
  \code{\link{estimate}}, each curve with its guessing rate (1/K for
  m-AFC) dotted, and each estimate as a point at its proportion correct with
  its confidence interval as a horizontal bar.  m-AFC's curves span the
  whole d' axis; those of the other tasks, whose Pc is the same at d' and
  -d', start at d' = 0.
}
\usage{
\method{plot}{mafc_estimate}(x, labels = NULL, xlim = NULL, col = NULL,
     main = "Estimates on the Pc curves", xlab = "d'",
     ylab = "Proportion correct Pc", legend = TRUE, ...)
}
\arguments{
  \item{x}{the data frame returned by \code{\link{estimate}}.}
  \item{labels}{optional labels written beside the estimates, one per row
    of \code{x}, placed by the rule of the command line's \command{mafc plot}:
    clear of every marker, bar and other label, beside the point first, then
    beyond its bar's ends, then further off with a leader line; a label with
    no room anywhere becomes a number, listed in a key at the top left.}
  \item{xlim}{the range of d' shown; by default from -1 to 4, widened to
    every finite estimate and bound.}
  \item{col}{colours, one per curve; by default the Okabe-Ito colours, which
    readers with a colour-vision deficiency tell apart.  Each curve also
    has a line type of its own.}
  \item{main, xlab, ylab}{the title and the axis labels.}
  \item{legend}{whether to add a legend naming the K or the task of each
    curve.}
  \item{\dots}{further graphical parameters for \code{\link[graphics]{plot.default}}.}
}
\details{
  An estimate or bound beyond the d' axis, such as the infinite d' of all
  answers correct, ends in an arrow at the edge it lies beyond.  Rows with
  \code{NA} are left out.  On a task other than m-AFC a proportion below
  the guessing rate has d' = 0, and its point lies below the curve.
}
\value{\code{x}, invisibly.}
\seealso{\code{\link{estimate}}, \code{\link{pc}}.}
\examples{
subjects <- data.frame(listener = c("A", "B", "C", "D"),
                       correct = c(73, 31, 100, 19), trials = 100)
rows <- estimate(subjects$correct, subjects$trials, k = 4)
plot(rows, labels = subjects$listener)
}
