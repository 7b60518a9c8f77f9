# estimate(), power(), trials_for_power(): the statistics on counts for every
# task, one row per element of the recycled arguments, as data frames with
# the command line's columns; compare(): several groups' counts.

# The null as the compiled functions take it: d'0 and Pd0 as numbers, or
# NULL when not given.
null_numbers <- function(dprime0, pd0, call) {
  list(dprime0 = if (!is.null(dprime0)) as_numbers(dprime0, "dprime0", call),
       pd0 = if (!is.null(pd0)) as_numbers(pd0, "pd0", call))
}

# Reads the numeric arguments (named for the messages), K, the task names and
# the null, runs the compiled function on them and the single choices in
# `...`, and returns its columns as a data frame.  The command line shows the
# task only when --task is given and K only when the task takes it; here the
# task column is kept when `task_given`, and k when a k was given.
rows_from <- function(compiled, numbers, k, task, dprime0, pd0, errors, call, ...,
                      task_given) {
  numbers <- Map(as_numbers, numbers, names(numbers), MoreArgs = list(call = call))
  k_given <- !is.null(k)
  kk <- if (k_given) as_numbers(k, "k", call) else NA_real_
  task <- as_tasks(task, call)
  null <- null_numbers(dprime0, pd0, call)
  given <- unname(Filter(Negate(is.null), null))
  n <- do.call(recycled_length, c(unname(numbers), list(kk, task), given))
  result <- do.call(compiled, c(unname(numbers), list(kk, k_given, task), unname(null),
                                list(...), list(errors == "na")))
  rows <- columns_frame(finish(result, errors, n, call))
  rows[setdiff(names(rows), c(if (!task_given) "task", if (!k_given) "k"))]
}

# The rows without the fields the call did not ask for, as the command line
# leaves out their columns: those shown when a task or test is asked for,
# and the test's statistic unless it is likelihood, score or wald.
shown_fields <- function(rows, record, tested, asymptotic) {
  fields <- .record_fields(record)
  hidden <- fields$name[(fields$when == "tested" & !tested) |
                          (fields$when == "asymptotic" & !asymptotic)]
  rows[setdiff(names(rows), hidden)]
}

estimate <- function(correct, trials, k = NULL, task = NULL, level = 0.95,
                     ci = "exact", correction = "none", test = "difference", dprime0 = NULL,
                     pd0 = NULL, statistic = "exact", errors = c("raise", "na"),
                     data = NULL) {
  if (!is.null(data)) return(with_data("estimate", sys.call(), data, parent.frame()))
  call <- sys.call()
  # Pd and the test's p-value join the rows once a task or a test is asked
  # for, as with the command line's --task, --test, --dprime0, --pd0 and
  # --statistic.
  tested <- !missing(task) || !missing(test) || !missing(statistic) || !is.null(dprime0) ||
    !is.null(pd0)
  rows <- rows_from(.estimate, list(correct = correct, trials = trials, level = level), k, task,
                    dprime0, pd0, match.arg(errors), call, choice_name(ci, "interval", call),
                    choice_name(correction, "correction", call),
                    choice_name(test, "test", call), choice_name(statistic, "statistic", call),
                    task_given = !missing(task))
  rows <- shown_fields(rows, "Estimate", tested = tested,
                       asymptotic = tested && choice_name(statistic, "statistic", call) != "exact")
  rows <- counts_as_integers(rows, "Estimate")
  class(rows) <- c("mafc_estimate", "data.frame")
  rows
}

power_for_trials <- function(dprime, trials, k = NULL, task = NULL, alpha = 0.05,
                             test = "difference", dprime0 = NULL, pd0 = NULL,
                             statistic = "exact", errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("power_for_trials", sys.call(), data, parent.frame()))
  call <- sys.call()
  counts_as_integers(rows_from(.power, list(dprime = dprime, trials = trials, alpha = alpha), k,
                               task, dprime0, pd0, match.arg(errors), call,
                               choice_name(test, "test", call),
                               choice_name(statistic, "power statistic", call),
                               task_given = !missing(task)), "Power")
}

trials_for_power <- function(dprime, power, k = NULL, task = NULL, alpha = 0.05,
                             test = "difference", dprime0 = NULL, pd0 = NULL,
                             statistic = "exact", errors = c("raise", "na"),
                             data = NULL) {
  if (!is.null(data)) return(with_data("trials_for_power", sys.call(), data, parent.frame()))
  call <- sys.call()
  counts_as_integers(rows_from(.trials_for_power, list(dprime = dprime, power = power,
                                                       alpha = alpha),
                               k, task, dprime0, pd0, match.arg(errors), call,
                               choice_name(test, "test", call),
                               choice_name(statistic, "power statistic", call),
                               task_given = !missing(task)), "SampleSize")
}

# power(): the old name of power_for_trials(), kept.  Called as stats::power
# is, with at most lambda (power(), power(1/3), binomial(link = power(0.5))),
# it is stats::power, the GLM link, which attaching the package would
# otherwise mask.
power <- function(...) {
  args <- list(...)
  if (length(args) <= 1L && all(names(args) %in% c("", "lambda"))) return(stats::power(...))
  power_for_trials(...)
}

# compare_pairs(): the groups of compare() in pairs, every pair or each
# against `control` (a group's name): a data frame of pairs and, for all
# pairs, the groups' compact letters.
compare_pairs <- function(correct, trials, group = NULL, task = NULL, k = NULL, level = 0.95,
                          control = NULL, adjust = "holm", test = "likelihood",
                          data = NULL) {
  if (!is.null(data)) return(with_data("compare_pairs", sys.call(), data, parent.frame()))
  call <- sys.call()
  correct <- as_numbers(correct, "correct", call)
  trials <- as_numbers(trials, "trials", call)
  task <- as_tasks(task, call)
  k_given <- !is.null(k)
  kk <- if (k_given) as_numbers(k, "k", call) else NA_real_
  n <- recycled_length(correct, trials, task, kk)
  group <- if (is.null(group)) as.character(seq_len(n)) else as.character(group)
  level <- as_numbers(level, "level", call)
  result <- .compare_pairs(correct, trials, group, kk, k_given, task, level[1],
                           if (is.null(control)) "" else as.character(control)[1],
                           choice_name(adjust, "adjustment", call),
                           choice_name(test, "pair test", call))
  value <- finish(result, "raise", n, call)
  letters <- if (length(value$letters)) stats::setNames(value$letters, value$groups)
  structure(class = "mafc_pairs",
            list(pairs = counts_as_integers(as.data.frame(value$pairs, stringsAsFactors = FALSE),
                                            "Pair"),
                 letters = letters))
}

# rescale(): Pc, Pd and d' of the task from one of them, with the standard
# error se carried by the delta method; recycled with se, k and the task.
rescale <- function(pc = NULL, pd = NULL, dprime = NULL, se = NULL, task = NULL, k = NULL,
                    errors = c("raise", "na")) {
  call <- sys.call()
  errors <- match.arg(errors)
  given <- Filter(Negate(is.null), list(pc = pc, pd = pd, dprime = dprime))
  if (length(given) != 1L) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = "Give one of pc, pd and dprime.", call = call)))
  }
  scale <- names(given)
  value <- as_numbers(given[[1]], scale, call)
  se_given <- !is.null(se)
  se <- if (se_given) as_numbers(se, "se", call) else NA_real_
  task_given <- !missing(task)
  task <- as_tasks(task, call)
  k_given <- !is.null(k)
  kk <- if (k_given) as_numbers(k, "k", call) else NA_real_
  n <- recycled_length(value, se, kk, task)
  result <- .rescale(value, se, se_given, kk, k_given, task, scale, errors == "na")
  rows <- columns_frame(finish(result, errors, n, call))
  counts_as_integers(rows[setdiff(names(rows), c(if (!task_given) "task", if (!k_given) "k"))],
                     "Rescaled")
}

# compare(): one level and test for all groups; the counts, group names and,
# for groups of different tasks, the tasks and Ks recycle against each other.
compare <- function(correct, trials, group = NULL, task = NULL, k = NULL, level = 0.95,
                    dprime0 = NULL, pd0 = NULL, ci = "exact", test = "difference",
                    statistic = "exact", errors = c("raise", "na"),
                    data = NULL) {
  if (!is.null(data)) return(with_data("compare", sys.call(), data, parent.frame()))
  data_name <- paste(deparse1(substitute(correct)), "out of", deparse1(substitute(trials)))
  errors <- match.arg(errors)
  call <- sys.call()
  correct <- as_numbers(correct, "correct", call)
  trials <- as_numbers(trials, "trials", call)
  n <- recycled_length(correct, trials)
  single <- function(x, name) {
    if (length(x) != 1L) {
      stop(structure(class = c("mafc_argument_error", "error", "condition"),
                     list(message = sprintf("%s must be one value for all groups, not %d.", name,
                                            length(x)),
                          call = call)))
    }
    x
  }
  task <- as_tasks(task, call)
  k_given <- !is.null(k)
  kk <- if (k_given) as_numbers(k, "k", call) else NA_real_
  if (length(task) > 1L || length(kk) > 1L) n <- recycled_length(correct, trials, task, kk)
  group <- if (is.null(group)) as.character(seq_len(n)) else as.character(group)
  level <- single(as_numbers(level, "level", call), "level")
  null <- null_numbers(dprime0, pd0, call)
  for (name in names(null)) if (!is.null(null[[name]])) single(null[[name]], name)
  result <- .compare(correct, trials, group, kk, k_given, task, level, null$dprime0, null$pd0,
                     choice_name(ci, "interval", call), choice_name(test, "test", call),
                     choice_name(statistic, "statistic", call), errors == "na")
  comparison <- finish(result, errors, n, call)
  if (nzchar(comparison$comparison_error)) {
    stop(domain_error(comparison$comparison_error, NA_real_, call))
  }
  # The test's fields (chi_square, df, p_same), then the common d' and the
  # groups' estimates with the columns mafc compare shows.
  asymptotic <- choice_name(statistic, "statistic", call) != "exact"
  estimates <- function(rows) {
    counts_as_integers(shown_fields(as.data.frame(rows, stringsAsFactors = FALSE), "Estimate",
                                    tested = TRUE, asymptotic = asymptotic), "Estimate")
  }
  groups <- estimates(comparison$groups)
  common <- estimates(comparison$common)
  one_task <- !(length(task) > 1L || length(kk) > 1L)
  k_shown <- if (k_given && length(task) == 1L && length(kk) == 1L) kk
  # R's conventions for a test (htest, as prop.test() gives for k groups):
  # statistic, parameter, p.value, estimate, method, alternative, data.name;
  # the library's own fields stay beside them.
  test <- list(
    statistic = c("G^2" = comparison$test$chi_square),
    parameter = c(df = comparison$test$df),
    p.value = comparison$test$p_same,
    estimate = stats::setNames(groups$dprime, paste("d'", groups$group)),
    method = if (one_task) {
      sprintf("Likelihood-ratio test of one d' across groups, task %s%s", task,
              if (is.null(k_shown)) "" else sprintf(" with K = %s", format(k_shown)))
    } else {
      "Likelihood-ratio test of one d' across the groups' tasks"
    },
    alternative = "two.sided",
    data.name = data_name)
  structure(class = c("mafc_comparison", "htest"),
            c(comparison$test, test,
              list(common = common, groups = groups, task = if (one_task) task,
                   k = k_shown)))
}

print.mafc_comparison <- function(x, digits = getOption("digits"), ...) {
  # As binom.test() and prop.test() print, then the groups and the common d'.
  cat("\n\t", x$method, "\n\n", sep = "")
  cat("data:  ", x$data.name, "\n", sep = "")
  cat(sprintf("G^2 = %s, df = %s, p-value = %s\n",
              format(x$chi_square, digits = max(1L, digits - 2L)), format(x$df),
              format.pval(x$p_same, digits = max(1L, digits - 3L))))
  cat("alternative hypothesis: the groups' d' are not all equal\n")
  cat("sample estimates:\n")
  print(x$estimate, digits = digits, ...)
  cat("\n")
  print(rbind(x$groups, x$common), digits = digits, row.names = FALSE, ...)
  invisible(x)
}

# replicated(): one panel of assessors (correct and trials recycled, one
# element per assessor) → one row of the beta-binomial or chance-corrected
# beta-binomial fit, with the command line's columns.
replicated <- function(correct, trials, k = NULL, task = NULL, model = "chance-corrected",
                       level = 0.95, test = "difference", dprime0 = NULL, pd0 = NULL,
                       no_overdispersion = FALSE,
                       data = NULL) {
  if (!is.null(data)) return(with_data("replicated", sys.call(), data, parent.frame()))
  call <- sys.call()
  task_given <- !missing(task)
  tested <- task_given || !missing(test) || !is.null(dprime0) || !is.null(pd0)
  correct <- as_numbers(correct, "correct", call)
  trials <- as_numbers(trials, "trials", call)
  task <- as_tasks(task, call)
  level <- as_numbers(level, "level", call)
  null <- null_numbers(dprime0, pd0, call)
  result <- .replicated(correct, trials, if (is.null(k)) NA_real_ else as_numbers(k, "k", call),
                        !is.null(k), task, choice_name(model, "replicated model", call), level,
                        null$dprime0, null$pd0, choice_name(test, "test", call),
                        isTRUE(no_overdispersion))
  rows <- columns_frame(finish(result, "raise", 1L, call))
  lead <- c(if (task_given) list(task = task), if (!is.null(k)) list(k = k))
  rows <- if (length(lead)) cbind(as.data.frame(lead, stringsAsFactors = FALSE), rows) else rows
  rows <- counts_as_integers(shown_fields(rows, "Replicated", tested = tested, asymptotic = FALSE),
                             "Replicated")
  # The assessors and the guessing rate travel with the fit, for plot().
  attr(rows, "assessors") <- assessors(correct, trials, level = level)
  attr(rows, "guessing") <- pc(0, k = if (is.null(k)) NULL else k, task = task)
  class(rows) <- c("mafc_replicated", "data.frame")
  rows
}

# assessors(): each assessor's own proportion with its exact interval.
assessors <- function(correct, trials, level = 0.95, errors = c("raise", "na"),
                      data = NULL) {
  if (!is.null(data)) return(with_data("assessors", sys.call(), data, parent.frame()))
  errors <- match.arg(errors)
  call <- sys.call()
  correct <- as_numbers(correct, "correct", call)
  trials <- as_numbers(trials, "trials", call)
  result <- .assessors(correct, trials, as_numbers(level, "level", call), errors == "na")
  n <- recycled_length(correct, trials)
  # Numbered as the command line numbers them.
  counts_as_integers(cbind(assessor = seq_len(n),
                           columns_frame(finish(result, errors, n, call))), "Assessor")
}

# replicated_power() and assessors_for_power(): the design's power, or the
# assessors for a target power, one row per element of the recycled
# arguments; the true mean as dprime or as pd.
replicated_power <- function(dprime = NULL, gamma, assessors, replications, k = NULL,
                             task = NULL, model = "chance-corrected", alpha = 0.05,
                             test = "difference", dprime0 = NULL, pd0 = NULL, pd = NULL,
                             draws = 10000, seed = 1, errors = c("raise", "na")) {
  power_rows(sys.call(), dprime, pd, gamma, assessors, replications, NA_real_, FALSE, k, task,
             !missing(task), model, alpha, test, dprime0, pd0, draws, seed, match.arg(errors))
}

assessors_for_power <- function(dprime = NULL, gamma, replications, power, k = NULL,
                                task = NULL, model = "chance-corrected", alpha = 0.05,
                                test = "difference", dprime0 = NULL, pd0 = NULL, pd = NULL,
                                draws = 10000, seed = 1, errors = c("raise", "na")) {
  power_rows(sys.call(), dprime, pd, gamma, NA_real_, replications, power, TRUE, k, task,
             !missing(task), model, alpha, test, dprime0, pd0, draws, seed, match.arg(errors))
}

power_rows <- function(call, dprime, pd, gamma, assessors, replications, target, search, k,
                       task, task_given, model, alpha, test, dprime0, pd0, draws, seed, errors) {
  if (is.null(dprime) == is.null(pd)) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = "Give the true mean as dprime or as pd.", call = call)))
  }
  truth <- as_numbers(if (is.null(pd)) dprime else pd, if (is.null(pd)) "dprime" else "pd", call)
  gamma <- as_numbers(gamma, "gamma", call)
  assessors <- as_numbers(assessors, "assessors", call)
  replications <- as_numbers(replications, "replications", call)
  target <- as_numbers(target, "power", call)
  null <- null_numbers(dprime0, pd0, call)
  n <- if (search) recycled_length(truth, gamma, replications, target)
       else recycled_length(truth, gamma, assessors, replications)
  result <- .replicated_power(truth, !is.null(pd), gamma, assessors, replications, target, search,
                              if (is.null(k)) NA_real_ else as_numbers(k, "k", call), !is.null(k),
                              as_tasks(task, call), choice_name(model, "replicated model", call),
                              as_numbers(alpha, "alpha", call), null$dprime0, null$pd0,
                              choice_name(test, "test", call), as_numbers(draws, "draws", call),
                              as_numbers(seed, "seed", call), errors == "na")
  rows <- columns_frame(finish(result, errors, n, call))
  lead <- c(if (task_given) list(task = rep(task, length.out = n)),
            if (!is.null(k)) list(k = rep(k, length.out = n)))
  rows <- if (length(lead)) cbind(as.data.frame(lead, stringsAsFactors = FALSE), rows) else rows
  counts_as_integers(rows, if (search) "AssessorsForPower" else "ReplicatedPower")
}
