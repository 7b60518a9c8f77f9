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
