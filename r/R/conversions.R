# pc(), error_rate(), pc_slope(), dprime(), dprime_from_error_rate(): the
# precise engine's tasks over recycled vectors.  `k` may be left out for the
# tasks that take no K; an element whose k is NA has no K.

convert <- function(conversion, value, value_name, k, task, errors, call, exact = FALSE) {
  errors <- match.arg(errors, c("raise", "na"))
  x <- as_numbers(value, value_name, call)
  k_given <- !is.null(k)
  kk <- if (k_given) as_numbers(k, "k", call) else NA_real_
  tasks <- as_tasks(task, call)
  n <- recycled_length(x, kk, tasks)
  if (!is.logical(exact) || length(exact) != 1L || is.na(exact)) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = "exact must be TRUE or FALSE.", call = call)))
  }
  result <- .convert(conversion, x, kk, k_given, tasks, errors == "na", exact)
  keep_shape(finish(result, errors, n, call), value, k)
}

pc <- function(dprime, k = NULL, task = NULL, errors = c("raise", "na"), exact = FALSE) {
  convert("pc", dprime, "dprime", k, task, errors, sys.call(), exact)
}

error_rate <- function(dprime, k = NULL, task = NULL, errors = c("raise", "na"),
                       exact = FALSE) {
  convert("error_rate", dprime, "dprime", k, task, errors, sys.call(), exact)
}

pc_slope <- function(dprime, k = NULL, task = NULL, errors = c("raise", "na"),
                     exact = FALSE) {
  convert("pc_slope", dprime, "dprime", k, task, errors, sys.call(), exact)
}

dprime <- function(pc, k = NULL, task = NULL, errors = c("raise", "na"), exact = FALSE) {
  convert("dprime", pc, "pc", k, task, errors, sys.call(), exact)
}

dprime_from_error_rate <- function(error_rate, k = NULL, task = NULL, errors = c("raise", "na"),
                                   exact = FALSE) {
  convert("dprime_from_error_rate", error_rate, "error_rate", k, task, errors, sys.call(),
          exact)
}

# rates(): d' and the criterion from hit and false-alarm rates, one row per
# element of the recycled arguments.
rates <- function(hits, false_alarms, task, errors = c("raise", "na")) {
  errors <- match.arg(errors)
  call <- sys.call()
  h <- as_numbers(hits, "hits", call)
  f <- as_numbers(false_alarms, "false_alarms", call)
  tasks <- as_tasks(task, call)
  n <- recycled_length(h, f, tasks)
  rows <- as.data.frame(finish(.rates(h, f, tasks, errors == "na"), errors, n, call),
                        stringsAsFactors = FALSE)
  rows
}
