# Tidy data frames of the results that are lists (one row per observation,
# one column per variable, as broom's tidy() gives them): the results that
# are data frames already are.

# The rows of several frames under one header: a column a frame lacks is NA
# in its rows.
stacked <- function(frames) {
  columns <- unique(unlist(lapply(frames, names)))
  filled <- lapply(frames, function(f) {
    for (name in setdiff(columns, names(f))) f[[name]] <- NA
    f[columns]
  })
  rows <- do.call(rbind, filled)
  rownames(rows) <- NULL
  rows
}

# A comparison: each group's row, then the common d' (group "all"), with
# the test of one d' across them in the columns statistic, df and p.value.
as.data.frame.mafc_comparison <- function(x, ...) {
  rows <- stacked(list(x$groups, x$common))
  rows$statistic <- unname(x$statistic)
  rows$df <- unname(x$parameter)
  rows$p.value <- x$p.value
  rows
}

# Pairs of groups: one row per pair, with each group's compact letter when
# every pair was compared.
as.data.frame.mafc_pairs <- function(x, ...) {
  rows <- x$pairs
  if (length(x$letters)) {
    rows$group_letters <- unname(x$letters[rows$group])
    rows$versus_letters <- unname(x$letters[rows$versus])
  }
  rows
}

# A psychometric fit: one row per parameter and unit.
as.data.frame.mafc_fit <- function(x, ...) x$parameters

# Pairs print as the list they are.
print.mafc_pairs <- function(x, ...) {
  print(unclass(x), ...)
  invisible(x)
}
