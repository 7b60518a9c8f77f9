# Reading the arguments: numbers (NA allowed), task names, and the length
# R's recycling gives them, with R's own warning when a shorter argument does
# not fit a whole number of times into the longest.

as_numbers <- function(x, name, call) {
  if (is.numeric(x) || (is.logical(x) && all(is.na(x)))) {
    return(as.double(x))
  }
  stop(structure(class = c("mafc_argument_error", "error", "condition"),
                 list(message = sprintf("%s must be numeric, not %s.", name, class(x)[1L]),
                      call = call)))
}

as_tasks <- function(task, call) {
  # NULL, the arguments' default, is the library's task of a call that names none.
  if (is.null(task)) return(.default_task())
  if (is.character(task) || (is.logical(task) && all(is.na(task)))) {
    return(as.character(task))
  }
  stop(structure(class = c("mafc_argument_error", "error", "condition"),
                 list(message = sprintf("task must be a character vector of task names, not %s.",
                                        class(task)[1L]),
                      call = call)))
}

# A single name of one of the library's choices ("interval", "correction",
# "test", "statistic"): the choice's own table checks it, so that an unknown
# name gets the sentence every surface gives (the name escaped).
choice_name <- function(x, what, call) {
  if (!is.character(x) || length(x) != 1L || is.na(x)) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = sprintf("The %s must be one name, not %s.", what,
                                          if (is.character(x)) sprintf("%d names", length(x))
                                          else class(x)[1L]),
                        call = call, kind = "usage")))
  }
  sentence <- .choice_sentence(what, x)
  if (nzchar(sentence)) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = sentence, call = call, kind = "bad_input")))
  }
  x
}

recycled_length <- function(...) {
  lengths <- lengths(list(...))
  if (any(lengths == 0L)) {
    return(0L)
  }
  n <- max(lengths)
  if (any(n %% lengths != 0L)) {
    warning("longer object length is not a multiple of shorter object length",
            call. = FALSE)
  }
  n
}

# The result keeps the names, dim and dimnames of the first argument that is
# as long as it, as R's arithmetic does.
keep_shape <- function(value, ...) {
  for (x in list(...)) {
    if (length(x) == length(value)) {
      for (a in c("dim", "dimnames", "names")) {
        if (!is.null(attr(x, a))) attr(value, a) <- attr(x, a)
      }
      break
    }
  }
  value
}

# Counts and K as R's integers, as R gives counts (table(), tabulate()): the
# columns of the integer fields of the result's description (records/),
# each when its values are whole numbers within R's integers (a count
# beyond 2^31 - 1 keeps its column numeric).
counts_as_integers <- function(rows, record) {
  fields <- .record_fields(record)
  for (name in intersect(names(rows), fields$name[fields$type == "integer"])) {
    x <- rows[[name]]
    if (is.double(x) && all(is.na(x) | (abs(x) <= .Machine$integer.max & x == trunc(x)))) {
      rows[[name]] <- as.integer(x)
    }
  }
  rows
}

# `data =`: a function's arguments evaluated among the columns of `data`
# (a data frame or list), then the caller's variables, as with(), so that
# estimate(correct, trials, data = df) reads df$correct and df$trials.
# Runs the call again so, without `data`; the arguments keep their
# expressions (a test's data.name says "correct out of trials").
with_data <- function(name, call, data, env) {
  if (!is.list(data)) {
    stop(structure(class = c("mafc_argument_error", "error", "condition"),
                   list(message = sprintf("data must be a data frame or a list, not %s.",
                                          class(data)[1L]),
                        call = call, kind = "usage")))
  }
  fun <- get(name, envir = asNamespace("mafc"))
  args <- as.list(match.call(fun, call, expand.dots = TRUE))[-1L]
  args$data <- NULL
  eval(as.call(c(call("::", as.name("mafc"), as.name(name)), args)), data, env)
}
