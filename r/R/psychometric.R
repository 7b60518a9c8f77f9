# fit_psychometric(): psychometric functions on the d' scale, as `mafc fit`
# computes them (the same engine, the same numbers); print() and plot() of a
# fit; mafc_link(): the d' scale as a link of binomial() for glm().

# A library failure returned as list(error, kind), raised as the package's
# condition; anything else passes through.
raised <- function(result, call) {
  if (!is.null(result[["error", exact = TRUE]])) {
    stop(domain_error(result[["error", exact = TRUE]], NA_real_, call, result[["kind", exact = TRUE]]))
  }
  result
}

fit_psychometric <- function(stimulus, correct, trials, task = NULL, k = NULL, group = NULL,
                             form = "power", scale = "linear", by = "group",
                             separate = character(), lapse = 0, estimate_lapse = FALSE,
                             lapse_max = 0.06, level = 0.95, threshold_dprime = numeric(),
                             threshold_pc = numeric(), threshold_task = NULL,
                             threshold_k = 2, threshold_with_lapse = FALSE, bootstrap = 1000,
                             seed = 1, test_lapse = FALSE, test_separate = character()) {
  call <- sys.call()
  stimulus <- as_numbers(stimulus, "stimulus", call)
  correct <- as_numbers(correct, "correct", call)
  trials <- as_numbers(trials, "trials", call)
  n <- recycled_length(stimulus, correct, trials)
  task <- rep_len(as_tasks(task, call), n)
  kk <- rep_len(if (is.null(k)) NA_real_ else as_numbers(k, "k", call), n)
  group <- rep_len(if (is.null(group)) "all" else as.character(group), n)
  stimulus <- rep_len(stimulus, n)
  correct <- rep_len(correct, n)
  trials <- rep_len(trials, n)
  fit <- raised(.fit_psychometric(stimulus, correct, trials, task, kk, group, form, scale, by,
                                  as.character(separate), lapse, estimate_lapse, lapse_max, level,
                                  as.numeric(threshold_dprime), as.numeric(threshold_pc),
                                  as_tasks(threshold_task, call), if (is.null(threshold_k)) NA_real_ else threshold_k,
                                  threshold_with_lapse, as.integer(bootstrap), seed, test_lapse,
                                  as.character(test_separate)), call)
  data <- data.frame(stimulus = stimulus, correct = correct, trials = trials, task = task,
                     k = kk, group = group, stringsAsFactors = FALSE)
  structure(class = "mafc_fit",
            c(fit[c("parameters", "thresholds", "tests", "summary", "units", "notes")],
              list(fitted = cbind(data, fit$fitted, pc_lower = fit$pc_lower,
                                  pc_upper = fit$pc_upper),
                   threshold_pc = fit$threshold_pc, form = form, scale = scale, level = level,
                   call = call)))
}

print.mafc_fit <- function(x, digits = getOption("digits"), ...) {
  cat(sprintf("Psychometric fit on the d' scale: Pc = (1 - lapse) Pc_task(d') + lapse p_g, %s\n",
              if (x$form == "linear") "d' = x/alpha" else "d' = (x/alpha)^beta"))
  s <- x$summary
  cat(sprintf("log-likelihood %s, deviance %s on %s df, bootstrap p = %s (%s draws, seed %s, %s failed)\n\n",
              format(s$log_likelihood, digits = digits), format(s$deviance, digits = digits),
              format(s$df), format(s$p_gof, digits = digits), format(s$bootstrap_draws),
              format(s$seed), format(s$bootstrap_failed)))
  print(x$parameters, digits = digits, row.names = FALSE, ...)
  if (nrow(x$thresholds) > 0) {
    cat("\n")
    print(x$thresholds, digits = digits, row.names = FALSE, ...)
  }
  if (nrow(x$tests) > 0) {
    cat("\n")
    print(x$tests, digits = digits, row.names = FALSE, ...)
  }
  for (note in x$notes) cat("Note:", note, "\n")
  invisible(x)
}

# plot() of a fit: Pc against the stimulus (a log axis for x > 0), each row's
# proportion with its exact interval, the fitted curve of each unit, task and
# K, and each threshold as a triangle on the axis with its profile interval.
plot.mafc_fit <- function(x, main = "Psychometric functions on the d' scale", xlab = NULL,
                          ylab = "Proportion correct Pc", legend = TRUE, col = NULL, ...) {
  d <- x$fitted
  log_axis <- x$scale == "linear"
  lo <- min(d$stimulus)
  hi <- max(d$stimulus)
  grid <- if (log_axis) exp(seq(log(lo) - 0.1 * log(hi / lo), log(hi) + 0.1 * log(hi / lo),
                                length.out = 301))
          else seq(lo - 0.1 * (hi - lo), hi + 0.1 * (hi - lo), length.out = 301)
  curves <- unique(d[c("unit", "task", "k")])
  if (is.null(col)) col <- rep_len(okabe_ito, nrow(curves))
  if (is.null(xlab)) xlab <- switch(x$scale, linear = "Stimulus x (log axis)",
                                    log10 = "Stimulus log10 x", ln = "Stimulus ln x")
  plot(range(grid), c(0, 1), type = "n", log = if (log_axis) "x" else "", main = main,
       xlab = xlab, ylab = ylab, ...)
  labels <- character(0)
  shapes <- c(16, 15, 18, 1, 0, 5)
  pch <- rep_len(shapes, nrow(curves))
  # Points of several curves at one stimulus stand a little apart.
  nudge <- function(s, i) {
    step <- (i - (nrow(curves) + 1) / 2) * 0.012
    if (log_axis) s * exp(step * log(hi / lo)) else s + step * (hi - lo)
  }
  guesses <- numeric(0)
  for (i in seq_len(nrow(curves))) {
    u <- x$units[x$units$unit == curves$unit[i], ]
    pc <- raised(.fit_curve(curves$task[i], curves$k[i], u$alpha, u$beta, u$lapse, x$scale,
                            grid), sys.call())$pc
    lines(grid, pc, col = col[i], lty = i, lwd = 2)
    rows <- d$unit == curves$unit[i] & d$task == curves$task[i] &
            (d$k == curves$k[i] | (is.na(d$k) & is.na(curves$k[i])))
    sx <- nudge(d$stimulus[rows], i)
    segments(sx, d$pc_lower[rows], sx, d$pc_upper[rows], col = col[i])
    points(sx, d$pc[rows], pch = pch[i], col = col[i])
    guess <- raised(.fit_curve(curves$task[i], curves$k[i], u$alpha, u$beta, 0, x$scale,
                               if (log_axis) 0 else -Inf), sys.call())$pc
    if (!(guess %in% guesses)) abline(h = guess, lty = 3, col = "grey50")
    guesses <- c(guesses, guess)
    task_label <- if (is.na(curves$k[i])) curves$task[i]
                  else if (curves$task[i] == "mafc") sprintf("%d-AFC", curves$k[i])
                  else sprintf("%s K = %d", curves$task[i], curves$k[i])
    labels <- c(labels, if (curves$unit[i] %in% c("all", task_label)) task_label
                        else sprintf("%s, %s", curves$unit[i], task_label))
  }
  th <- x$thresholds
  drawn <- which(!is.na(th$estimate))
  for (j in drawn) {
    at <- match(th$unit[j], curves$unit)
    yc <- if (!is.na(x$threshold_pc[j])) x$threshold_pc[j] else 0.02
    points(th$estimate[j], yc, pch = 17, col = col[at], cex = 1.4)
    if (is.finite(th$lower[j]) && is.finite(th$upper[j]))
      arrows(max(th$lower[j], min(grid)), yc, min(th$upper[j], max(grid)), yc, angle = 90,
             code = 3, length = 0.04, col = col[at], lwd = 1.5)
  }
  if (isTRUE(legend)) {
    level <- format(100 * x$level)
    legend_text <- c(sprintf("%s: fitted curve, C/N", labels),
                     sprintf("Vertical bars: %s %% exact (Clopper-Pearson) interval of C/N", level),
                     "Dotted: guessing rate p_g",
                     if (length(drawn)) sprintf("Triangles: thresholds at %s, bars: %s %% profile interval",
                                                paste(unique(th$criterion[drawn]), collapse = "; "),
                                                level))
    k <- length(labels)
    legend("bottomright", legend = legend_text,
           col = c(col[seq_len(k)], "black", "grey50", if (length(drawn)) "black"),
           lty = c(seq_len(k), 1, 3, if (length(drawn)) NA),
           lwd = c(rep(2, k), 1, 1, if (length(drawn)) NA),
           pch = c(pch, NA, NA, if (length(drawn)) 17), bty = "n", cex = 0.8)
  }
  invisible(x)
}

# The d' scale as a link of binomial(): eta = ln d', so that
# glm(cbind(correct, trials - correct) ~ log(x), family = binomial(link = mafc_link(...)))
# fits d' = (x/alpha)^beta with beta the slope and alpha = exp(-intercept/slope).
mafc_link <- function(task = NULL, k = NULL, lapse = 0) {
  call <- sys.call()
  task <- as_tasks(task, call)
  kk <- if (is.null(k)) NA_real_ else as_numbers(k, "k", call)
  raised(.link_inverse(task, kk, lapse, 0), call)  # checks the task, K and lapse once
  inverse <- function(eta) raised(.link_inverse(task, kk, lapse, as.numeric(eta)), call)
  structure(class = "link-glm",
            list(linkfun = function(mu) raised(.link_function(task, kk, lapse, as.numeric(mu)),
                                               call)$eta,
                 linkinv = function(eta) inverse(eta)$mu,
                 mu.eta = function(eta) inverse(eta)$mu_eta,
                 valideta = function(eta) TRUE,
                 name = sprintf("mafc(%s%s%s)", task, if (is.na(kk)) "" else sprintf(", k = %g", kk),
                                if (lapse > 0) sprintf(", lapse = %g", lapse) else "")))
}
