# ratings(): A-not-A with sureness ratings, a 2 x J table fitted by the equal-
# and the unequal-variance cumulative-probit model, as `mafc ratings`
# computes it (the same engine, the same numbers); print() and plot() (the
# ROC or the z-ROC with the fitted curves).

ratings <- function(signal, noise, level = 0.95, model = "both") {
  call <- sys.call()
  model <- choice_name(model, "ratings model", call)
  r <- raised(.ratings(as_numbers(signal, "signal", call), as_numbers(noise, "noise", call),
                       single_number(level, "level", call)), call)
  if (nzchar(r$note) && model != "equal") warning(r$note, call. = FALSE)
  keep <- if (model == "both") c("equal", "unequal") else model
  structure(class = "mafc_ratings",
            c(as.list(r$summary),
              list(fits = r$fits[r$fits$model %in% keep, , drop = FALSE],
                   thresholds = r$thresholds[r$thresholds$model %in% keep, , drop = FALSE],
                   points = r$points, note = r$note, level = level, call = call)))
}

print.mafc_ratings <- function(x, digits = getOption("digits"), ...) {
  cat("Ratings: not-A ~ N(0, 1), A ~ N(mu, sigma^2), cumulative-probit fits\n")
  cat(sprintf("Equal variances (z-ROC slope 1): likelihood-ratio statistic %s, p = %s\n\n",
              format(x$lr_statistic, digits = digits), format(x$lr_p_value, digits = digits)))
  print(x$fits, digits = digits, row.names = FALSE, ...)
  cat("\n")
  print(x$thresholds, digits = digits, row.names = FALSE, ...)
  cat("\n")
  print(x$points, digits = digits, row.names = FALSE, ...)
  if (nzchar(x$note)) cat("Note:", x$note, "\n")
  invisible(x)
}

# plot() of a ratings fit: the empirical ROC points with the fitted ROC of
# each model shown, and the chance diagonal; z = TRUE draws the z-ROC, where
# the fits are straight lines of slope 1/sigma (points at a rate of 0 or 1
# lie at infinity and are left out).
plot.mafc_ratings <- function(x, z = FALSE, main = NULL, xlab = NULL, ylab = NULL,
                              legend = TRUE, col = c("#0072B2", "#D55E00"), ...) {
  fits <- x$fits[!is.na(x$fits$mu), , drop = FALSE]
  f <- c(seq(0, 0.01, length.out = 101), seq(0.01, 0.99, length.out = 393)[-1],
         seq(0.99, 1, length.out = 101)[-1])
  fx <- function(p) if (z) qnorm(p) else p
  if (z) {
    finite <- is.finite(qnorm(x$points$false_alarm_rate)) & is.finite(qnorm(x$points$hit_rate))
    zs <- c(qnorm(x$points$false_alarm_rate[finite]), qnorm(x$points$hit_rate[finite]))
    lim <- range(c(-2.5, 2.5, zs))
    plot(lim, lim, type = "n", asp = 1,
         main = if (is.null(main)) "z-ROC of the ratings" else main,
         xlab = if (is.null(xlab)) "z(false-alarm rate)" else xlab,
         ylab = if (is.null(ylab)) "z(hit rate)" else ylab, ...)
  } else {
    finite <- rep(TRUE, nrow(x$points))
    plot(c(0, 1), c(0, 1), type = "n", asp = 1, xaxs = "i", yaxs = "i",
         main = if (is.null(main)) "ROC of the ratings" else main,
         xlab = if (is.null(xlab)) "False-alarm rate F" else xlab,
         ylab = if (is.null(ylab)) "Hit rate H" else ylab, ...)
  }
  abline(0, 1, lty = 3, col = "grey50")
  labels <- character(0)
  for (i in seq_len(nrow(fits))) {
    h <- .fitted_hit_rate(fits$mu[i], fits$sigma[i], f)
    lines(fx(f), fx(h), col = col[i], lty = i, lwd = 2)
    labels <- c(labels, sprintf("%s variances: d_a = %s, AUC = %s",
                                if (fits$model[i] == "equal") "Equal" else "Unequal",
                                format(fits$da[i], digits = 3), format(fits$auc[i], digits = 3)))
  }
  points(fx(x$points$false_alarm_rate[finite]), fx(x$points$hit_rate[finite]), pch = 16)
  if (isTRUE(legend)) {
    legend(if (z) "topleft" else "bottomright",
           legend = c(labels, "Empirical ROC points", "Chance"),
           col = c(col[seq_len(nrow(fits))], "black", "grey50"),
           lty = c(seq_len(nrow(fits)), NA, 3), lwd = c(rep(2, nrow(fits)), NA, 1),
           pch = c(rep(NA, nrow(fits)), 16, NA), bty = "n", cex = 0.85)
  }
  invisible(x)
}
