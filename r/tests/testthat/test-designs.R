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

test_that("ratings are the command line's in every table", {
  skip_without_cli()
  signal <- c(3, 7, 10, 18, 25, 37)
  noise <- c(28, 25, 17, 13, 10, 7)
  r <- ratings(signal, noise, level = 0.9)
  counts <- as.character(c(signal, noise))
  for (table in c("fits", "thresholds", "points")) {
    cli <- cli_row(c("ratings", "--level", "0.9", "--table", table, counts))
    got <- r[[table]]
    expect_identical(names(got), names(cli))
    for (column in setdiff(names(cli), "model")) {
      expect_identical(as.numeric(got[[column]]), cli_number(cli[[column]]), label = column)
    }
    if (!is.null(cli$model)) expect_identical(got$model, cli$model)
  }
  summary <- cli_row(c("ratings", "--level", "0.9", "--table", "summary", counts))
  expect_identical(c(r$lr_statistic, r$lr_p_value), unname(cli_number(unlist(summary))))
})

test_that("ratings keep one model, warn when the unequal fit is empty and refuse bad tables", {
  r <- ratings(c(3, 7, 10, 18), c(9, 6, 4, 1), model = "unequal")
  expect_identical(r$fits$model, "unequal")
  expect_identical(unique(r$thresholds$model), "unequal")
  expect_warning(two <- ratings(c(12, 38), c(35, 15)), "not identified")
  expect_true(is.na(two$fits$da[2]) && two$fits$da[1] > 0)
  expect_silent(ratings(c(12, 38), c(35, 15), model = "equal"))
  expect_error(ratings(c(1, 2, 3), c(1, 2)), "both rows need one count for each category")
  expect_error(ratings(c(1, 2.5), c(1, 2)), "category 2 in the A row")
  expect_error(ratings(c(1, 2), c(1, 2), model = "both ways"), "ratings model")
  expect_error(ratings("a", c(1, 2)), "signal must be numeric")
})

test_that("plot() draws the ROC and the z-ROC of ratings", {
  r <- ratings(c(3, 7, 10, 18, 25, 37), c(28, 25, 17, 13, 10, 7))
  for (z in c(FALSE, TRUE)) {
    file <- tempfile(fileext = ".png")
    grDevices::png(file, width = 600, height = 600)
    visible <- withVisible(plot(r, z = z))
    grDevices::dev.off()
    expect_false(visible$visible)
    expect_gt(file.size(file), 1000)
  }
  expect_output(print(r), "likelihood-ratio statistic")
})
