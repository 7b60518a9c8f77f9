# yes_no(), same_different(), two_ac() and their power functions: the
# designs with a response bias from their counts, one row per element of the
# recycled arguments, as data frames with the command line's columns.

# A single number argument (the level, d'0): one finite number.
single_number <- function(x, name, call) {
  x <- as_numbers(x, name, call)
  if (length(x) != 1L || is.na(x)) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = sprintf("%s must be one number.", name), call = call,
                        kind = "usage")))
  }
  x
}

# Runs a compiled design function on the numeric arguments (checked and
# named) and the single settings in `...`; the rows as a data frame.
design_rows <- function(compiled, record, numbers, errors, call, ...) {
  numbers <- Map(as_numbers, numbers, names(numbers), MoreArgs = list(call = call))
  n <- do.call(recycled_length, unname(numbers))
  result <- do.call(compiled, c(unname(numbers), list(...), list(errors == "na")))
  counts_as_integers(columns_frame(finish(result, errors, n, call)),
                     record)
}

yes_no <- function(hits, signal_trials, false_alarms, noise_trials, level = 0.95,
                   correction = "none", test = "fisher", dprime0 = 0,
                   errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("yes_no", sys.call(), data, parent.frame()))
  call <- sys.call()
  test <- choice_name(test, "difference test", call)
  rows <- design_rows(.yes_no, "YesNo", list(hits = hits, signal_trials = signal_trials,
                                    false_alarms = false_alarms, noise_trials = noise_trials),
                      match.arg(errors), call, single_number(level, "level", call),
                      choice_name(correction, "correction", call), test,
                      single_number(dprime0, "dprime0", call))
  shown_fields(rows, "YesNo", tested = TRUE, asymptotic = test == "likelihood")
}

yes_no_power <- function(dprime, criterion, signal_trials, noise_trials = signal_trials,
                         alpha = 0.05, test = "fisher", dprime0 = 0,
                         errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("yes_no_power", sys.call(), data, parent.frame()))
  call <- sys.call()
  design_rows(.yes_no_power, "YesNoPower", list(dprime = dprime, criterion = criterion,
                                  signal_trials = signal_trials, noise_trials = noise_trials,
                                  alpha = alpha),
              match.arg(errors), call, choice_name(test, "difference test", call),
              single_number(dprime0, "dprime0", call))
}

yes_no_trials <- function(dprime, criterion, power, alpha = 0.05, test = "fisher",
                          dprime0 = 0, errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("yes_no_trials", sys.call(), data, parent.frame()))
  call <- sys.call()
  design_rows(.yes_no_trials, "YesNoSampleSize", list(dprime = dprime, criterion = criterion, alpha = alpha,
                                   target_power = power),
              match.arg(errors), call, choice_name(test, "difference test", call),
              single_number(dprime0, "dprime0", call))
}

same_different <- function(same_same, different_same, same_different, different_different,
                           level = 0.95, test = "likelihood", errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("same_different", sys.call(), data, parent.frame()))
  call <- sys.call()
  test <- choice_name(test, "difference test", call)
  rows <- design_rows(.same_different, "SameDifferent",
                     
                      list(same_same = same_same, different_same = different_same,
                           same_different = same_different,
                           different_different = different_different),
                      match.arg(errors), call, single_number(level, "level", call), test)
  shown_fields(rows, "SameDifferent", tested = TRUE, asymptotic = test == "likelihood")
}

same_different_power <- function(tau, dprime, same_pairs, different_pairs = same_pairs,
                                 alpha = 0.05, test = "likelihood", errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("same_different_power", sys.call(), data, parent.frame()))
  call <- sys.call()
  design_rows(.same_different_power, "SameDifferentPower", list(tau = tau, dprime = dprime, same_pairs = same_pairs,
                                          different_pairs = different_pairs, alpha = alpha),
              match.arg(errors), call, choice_name(test, "difference test", call))
}

two_ac <- function(prefer_a, no_preference, prefer_b, level = 0.95, dprime0 = 0,
                   statistic = "likelihood", alternative = "two-sided",
                   errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("two_ac", sys.call(), data, parent.frame()))
  call <- sys.call()
  design_rows(.two_ac, "TwoAc", list(prefer_a = prefer_a, no_preference = no_preference,
                            prefer_b = prefer_b),
              match.arg(errors), call, single_number(level, "level", call),
              single_number(dprime0, "dprime0", call),
              choice_name(statistic, "2-AC statistic", call),
              choice_name(alternative, "alternative", call))
}

two_ac_power <- function(tau, dprime, trials, alpha = 0.05, dprime0 = 0,
                         statistic = "likelihood", alternative = "two-sided",
                         errors = c("raise", "na"), data = NULL) {
  if (!is.null(data)) return(with_data("two_ac_power", sys.call(), data, parent.frame()))
  call <- sys.call()
  design_rows(.two_ac_power, "TwoAcPower", list(tau = tau, dprime = dprime, trials = trials, alpha = alpha),
              match.arg(errors), call, single_number(dprime0, "dprime0", call),
              choice_name(statistic, "2-AC statistic", call),
              choice_name(alternative, "alternative", call))
}
