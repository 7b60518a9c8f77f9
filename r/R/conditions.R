# The conditions the package signals.  An input the models refuse raises a
# "mafc_domain_error" whose message is the command line's sentence for it and
# whose `kind` is the library's ("bad_input", "out_of_range",
# "no_convergence", "limit_reached"); under errors = "na" the refused
# elements become NA, whatever their kind, and one "mafc_domain_warning" says
# how many there were.

domain_error <- function(message, index, call, kind = "bad_input") {
  structure(class = c("mafc_domain_error", "error", "condition"),
            list(message = message, call = call, index = index, kind = kind))
}

domain_warning <- function(failed, total, index, message, call, kind = "bad_input") {
  text <- sprintf("%s of %s element%s %s invalid and gave NA; the first, element %s: %s",
                  format(failed, scientific = FALSE), format(total, scientific = FALSE),
                  if (total == 1) "" else "s", if (failed == 1) "was" else "were",
                  format(index, scientific = FALSE), message)
  structure(class = c("mafc_domain_warning", "warning", "condition"),
            list(message = text, call = call, failed = failed, index = index, kind = kind))
}

# The compiled functions return list(value, failed, index, message): the
# results, how many elements were refused, the first of them and its sentence.
finish <- function(result, errors, total, call) {
  if (result$failed > 0) {
    if (errors == "raise") {
      stop(domain_error(result$message, result$index, call, result$kind))
    }
    warning(domain_warning(result$failed, total, result$index, result$message, call, result$kind))
  }
  result$value
}

# The columns of a compiled routine's result (a named list of vectors of one
# length) as a data frame.  as.data.frame() checks and deparses each column
# on the way, which was three quarters of a scalar call's time (power():
# 250 us of which 185 us in as.data.frame, by bench/r_scalar_bench.R).
columns_frame <- function(columns) {
  kept <- !vapply(columns, is.null, logical(1))
  if (!all(kept)) columns <- columns[kept]
  names(columns) <- make.names(names(columns), unique = TRUE)  # as as.data.frame does
  n <- if (length(columns)) length(columns[[1L]]) else 0L
  structure(columns, class = "data.frame", row.names = .set_row_names(n))
}
