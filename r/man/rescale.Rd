\name{rescale}
\alias{rescale}
\title{Pc, Pd and d' of a Task from Any One of Them}
\description{
  Pc, the proportion of discriminators Pd = (Pc - p_g)/(1 - p_g) and d' of
  a task from one of them (\command{mafc rescale}, sensR's
  \code{rescale}), with a standard error carried to the other scales by the
  delta method: se(Pd) = se(Pc)/(1 - p_g), se(d') = se(Pc)/(dPc/dd').
}
\usage{
rescale(pc = NULL, pd = NULL, dprime = NULL, se = NULL, task = NULL,
        k = NULL, errors = c("raise", "na"))
}
\arguments{
  \item{pc, pd, dprime}{numeric: the values on one scale; give exactly one.}
  \item{se}{numeric: their standard errors, or \code{NULL}.}
  \item{task, k}{the task and K, as in \code{\link{estimate}}.}
  \item{errors}{\code{"raise"} or \code{"na"}, as in \code{\link{pc}}.}
}
\details{
  A Pc below guessing is taken as guessing on a task whose d' stops at 0
  (every task but m-AFC), with its standard errors NA; m-AFC keeps its
  negative d'.  se(d') is NA at d' = 0 of a task symmetric in d' and at an
  infinite d'.  All arguments are recycled.
}
\value{
  A data frame with the columns \code{pc, pd, dprime, se_pc, se_pd,
  se_dprime}, led by \code{task} when \code{task} is given and by \code{k}
  when \code{k} is given.
}
\examples{
rescale(pc = 0.6, se = 0.049, task = "triangle")
rescale(dprime = c(1, 1.5), se = 0.2, k = 4)
}
