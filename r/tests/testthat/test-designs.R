# The designs with a response bias: the command line's numbers at 17 digits,
# recycling, NA, and the command line's sentences.

cli_row <- function(args) {
  out <- run_cli(c(args, "--format", "csv", "--digits", "17"))
  utils::read.csv(text = paste(out, collapse = "\n"), stringsAsFactors = FALSE,
                  na.strings = "", colClasses = "character")
}

# The tool writes inf, -inf and an empty cell for NaN.
cli_number <- function(x) {
  ifelse(is.na(x), NaN, ifelse(x == "inf", Inf, ifelse(x == "-inf", -Inf, suppressWarnings(as.numeric(x)))))
}

test_that("the estimates are the command line's", {
  skip_without_cli()
  cases <- list(
    list(yes_no(30, 50, 10, 50), c("yes-no", "30", "50", "10", "50")),
    list(yes_no(20, 20, 0, 20, test = "likelihood"),
         c("yes-no", "--test", "likelihood", "20", "20", "0", "20")),
    list(same_different(8, 5, 4, 9), c("same-different", "8", "5", "4", "9")),
    list(two_ac(2, 2, 6), c("2ac", "2", "2", "6")),
    list(yes_no_power(1, 0, 20, 25), c("yes-no", "--dprime", "1", "--criterion", "0",
                                       "--trials", "20,25")),
    list(two_ac_power(0.5, 0.7, 30), c("2ac", "--tau", "0.5", "--dprime", "0.7",
                                       "--trials", "30")))
  for (case in cases) {
    cli <- cli_row(case[[2]])
    cli$error <- NULL
    expect_identical(names(case[[1]]), names(cli))
    for (column in names(cli)) {
      expected <- cli_number(cli[[column]])
      got <- case[[1]][[column]]
      # Counts come back as integers.
      if (is.integer(got)) got <- as.double(got)
      expect_true(identical(got, expected) || (is.nan(expected) && is.na(got)), label = column)
    }
  }
})

test_that("arguments recycle and NA stays NA", {
  rows <- two_ac(c(2, NA, 10), 2, 6)
  expect_equal(nrow(rows), 3)
  expect_true(is.na(rows$dprime[2]))
  expect_equal(rows$dprime[1], two_ac(2, 2, 6)$dprime)
})

test_that("bad counts get the command line's sentences", {
  expect_error(yes_no(21, 20, 0, 20),
               "21 hits out of 20 signal trials: there cannot be more hits than signal trials.",
               fixed = TRUE, class = "mafc_domain_error")
  expect_warning(rows <- yes_no(c(21, 3), 20, 0, 20, errors = "na"), class = "mafc_domain_warning")
  expect_true(is.na(rows$dprime[1]))
  expect_error(same_different(1, 2, 3, 4, test = "exact"), "Unknown difference test")
})
