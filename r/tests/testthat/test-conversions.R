# Pc, 1 - Pc, the slope and the inverses: the command line's numbers to the
# last bit, independent high-precision values, recycling, NA and errors.

ks <- c(2, 3, 4, 10, 1000, 2147483647)
dprimes <- c(-3, -0.5, 0, 0.3, 1, 2.5, 7, 12, 1 / 3)

test_that("pc and error_rate are the command line's numbers at 17 digits", {
  skip_without_cli()
  for (k in ks) {
    args <- c("pc", "-k", k, "--digits", "17", "--", as_text(dprimes))
    expect_identical(double_key(pc(dprimes, k)), decimal_key(run_cli(args)), label = paste("K =", k))
    args <- c("pc", "-k", k, "--digits", "17", "--error-rate", "--", as_text(dprimes))
    expect_identical(double_key(error_rate(dprimes, k)), decimal_key(run_cli(args)),
                     label = paste("error rate, K =", k))
  }
})

test_that("dprime and dprime_from_error_rate are the command line's numbers at 17 digits", {
  skip_without_cli()
  pcs <- c(1e-300, 0.01, 0.26, 0.5, 0.76, 0.9, 0.999999, 1 - 2^-53)
  rates <- c(1e-300, 1e-20, 1e-9, 0.1, 0.5, 0.99)
  for (k in ks) {
    args <- c("dprime", "-k", k, "--digits", "17", as_text(pcs))
    expect_identical(double_key(dprime(pcs, k)), decimal_key(run_cli(args)), label = paste("K =", k))
    args <- c("dprime", "-k", k, "--digits", "17", "--from-error-rate", as_text(rates))
    expect_identical(double_key(dprime_from_error_rate(rates, k)), decimal_key(run_cli(args)),
                     label = paste("from error rate, K =", k))
  }
})

# High-precision values computed offline with mpmath (45 digits) from other
# integrands than the engine's: the precise engine's own reference table,
# copied here when the package is assembled.
reference <- function() {
  path <- test_path("pc_reference.inc")
  lines <- grep("^\\{", readLines(path), value = TRUE)
  fields <- strsplit(gsub("[{}L ]|,$", "", lines), ",")
  data.frame(k = as.numeric(vapply(fields, `[`, "", 1)),
             dprime = as.numeric(vapply(fields, `[`, "", 2)),
             pc = as.numeric(vapply(fields, `[`, "", 3)),
             error_rate = as.numeric(vapply(fields, `[`, "", 4)),
             slope = as.numeric(vapply(fields, `[`, "", 5)))
}

# Relative 1e-14 down to 1e-20, 1e-12 down to 1e-300, then absolute: the
# accuracy the engine promises.
within_promise <- function(got, want) {
  error <- abs(got - want)
  ifelse(want >= 1e-20, error <= 1e-14 * want,
         ifelse(want >= 1e-300, error <= 1e-12 * want, error <= 1e-12 * want + 1e-320))
}

test_that("pc, error_rate and pc_slope agree with mpmath to the engine's promise", {
  ref <- reference()
  expect_gt(nrow(ref), 200)
  for (f in c("pc", "error_rate", "pc_slope")) {
    got <- get(f)(ref$dprime, ref$k)
    want <- ref[[if (f == "pc_slope") "slope" else f]]
    bad <- which(!within_promise(got, want))
    expect_identical(bad, integer(0),
                     label = paste(f, "outside the promise at K =", paste(ref$k[bad], collapse = " "),
                                   "d' =", paste(ref$dprime[bad], collapse = " ")))
  }
})

test_that("dprime and dprime_from_error_rate invert pc and error_rate", {
  # Judged on the Pc side: near 0 or 1 a tiny slope makes d' itself
  # ill-conditioned, while Pc(d'(p)) must still give p back.
  ref <- reference()
  inside <- ref$pc > 1e-300 & ref$error_rate > 1e-12
  p <- ref$pc[inside]
  expect_lt(max(abs(pc(dprime(p, ref$k[inside]), ref$k[inside]) - p) / p), 1e-13)
  inside <- ref$error_rate > 1e-300 & ref$pc > 1e-12
  q <- ref$error_rate[inside]
  back <- error_rate(dprime_from_error_rate(q, ref$k[inside]), ref$k[inside])
  expect_lt(max(abs(back - q) / q), 1e-13)
})

test_that("arguments recycle as in R's arithmetic", {
  d <- c(-1, 0, 1, 2)
  expect_identical(pc(d, c(2, 4)), c(pc(-1, 2), pc(0, 4), pc(1, 2), pc(2, 4)))
  expect_identical(pc(1, c(2, 3, 4)), c(pc(1, 2), pc(1, 3), pc(1, 4)))
  expect_identical(pc(d, 4, task = c("mafc", "mafc")), pc(d, 4))
  expect_identical(pc(numeric(0), 2), numeric(0))
  expect_identical(pc(1, integer(0)), numeric(0))
  expect_warning(pc(1:3, c(2, 4)), "not a multiple")
  m <- matrix(c(0.5, 1, 1.5, 2), 2, dimnames = list(c("a", "b"), NULL))
  expect_identical(dim(pc(m, 4)), c(2L, 2L))
  expect_identical(dimnames(pc(m, 4)), dimnames(m))
  expect_identical(names(dprime(c(low = 0.3, high = 0.9), 2)), c("low", "high"))
  expect_identical(pc(1L, 2L), pc(1, 2))
})

test_that("NA in any argument gives NA in that element only", {
  expect_identical(pc(c(1, NA, 2), 2), c(pc(1, 2), NA, pc(2, 2)))
  expect_identical(pc(1, c(2, NA)), c(pc(1, 2), NA))
  expect_identical(pc(1, 2, task = c("mafc", NA)), c(pc(1, 2), NA))
  expect_identical(dprime(NA, 2), NA_real_)
  expect_true(is.nan(error_rate(NaN, 2)))
  expect_identical(pc_slope(NA, NA), NA_real_)
  expect_identical(pc(c(-Inf, Inf), 3), c(0, 1))
})

test_that("invalid inputs raise mafc_domain_error with the command line's sentence", {
  cases <- list(
    list(quote(dprime(c(0.6, 1.5), 2)), "Pc 1.5 is not strictly between 0 and 1.", 2),
    list(quote(dprime(0, 2)), "Pc 0 is not strictly between 0 and 1.", 1),
    list(quote(pc(1, 1)), "K = 1 is below 2; the number of alternatives K must be at least 2.", 1),
    list(quote(pc(1, c(2, 2147483648))),
         "K = 2147483648 is above 2147483647, the largest number of alternatives handled.", 2),
    list(quote(pc(1, 2.5)), "K '2.5' is not a whole number.", 1),
    list(quote(pc(1, 2, task = "triangle")), "The task triangle takes no K; got K = 2.", 1),
    list(quote(pc(1, 2, task = "trigangle")),
         paste0("Unknown task \"trigangle\"; the tasks are mafc, duo-trio, triangle, tetrad, ",
                "abx, abx-io, same-different-io, dual-pair, match-to-sample, hexad, ",
                "two-out-of-five, two-out-of-five-forgiving, ",
                "double-mafc, double-duo-trio, double-triangle, double-tetrad."), 1),
    # a name is shown escaped, never raw
    list(quote(pc(1, task = "\033]0;x\a")),
         paste0("Unknown task \"\\x1b]0;x\\x07\"; the tasks are mafc, duo-trio, triangle, ",
                "tetrad, abx, abx-io, same-different-io, dual-pair, match-to-sample, hexad, ",
                "two-out-of-five, two-out-of-five-forgiving, ",
                "double-mafc, double-duo-trio, double-triangle, double-tetrad."), 1))
  for (case in cases) {
    e <- tryCatch(eval(case[[1]]), error = function(e) e)
    expect_s3_class(e, c("mafc_domain_error", "error", "condition"), exact = TRUE)
    expect_identical(conditionMessage(e), case[[2]])
    expect_identical(e$index, case[[3]])
  }
})

test_that("the sentences are the command line's own", {
  skip_without_cli()
  sentence <- function(args) {
    out <- suppressWarnings(system2(cli_path(), args, stdout = FALSE, stderr = TRUE))
    sub("^mafc: (.*: )?", "", out[1])
  }
  e <- tryCatch(dprime(1.5, 2), error = conditionMessage)
  expect_identical(e, sentence(c("dprime", "-k", "2", "1.5")))
  e <- tryCatch(pc(1, 1), error = conditionMessage)
  expect_identical(e, sentence(c("pc", "-k", "1", "1")))
})

test_that("errors = \"na\" gives NA for refused elements and one warning counting them", {
  w <- NULL
  got <- withCallingHandlers(
    dprime(c(0.6, 1.5, 0.7, -1), 2, errors = "na"),
    warning = function(cond) {
      w <<- cond
      invokeRestart("muffleWarning")
    })
  expect_identical(got[c(2, 4)], c(NA_real_, NA_real_))
  expect_identical(got[c(1, 3)], dprime(c(0.6, 0.7), 2))
  expect_s3_class(w, c("mafc_domain_warning", "warning", "condition"), exact = TRUE)
  expect_identical(w$failed, 2)
  expect_identical(conditionMessage(w), paste(
    "2 of 4 elements were invalid and gave NA; the first, element 2:",
    "Pc 1.5 is not strictly between 0 and 1."))
  expect_no_warning(pc(1:3, 2, errors = "na"))
})

test_that("arguments of the wrong type are refused whatever errors says", {
  expect_error(pc("1", 2), class = "mafc_argument_error")
  expect_error(pc(1, 2, task = 1, errors = "na"), class = "mafc_argument_error")
  expect_error(pc(1, 2, errors = "ignore"), "should be one of")
})

test_that("every task converts with the command line's numbers at 17 digits", {
  skip_without_cli()
  dprimes <- c(0, 0.3, 1, 2.5, 7)
  for (task in c("duo-trio", "triangle", "tetrad", "abx", "abx-io", "same-different-io",
                 "dual-pair", "double-duo-trio", "double-triangle", "double-tetrad")) {
    args <- c("pc", "--task", task, "--digits", "17", "--", as_text(dprimes))
    expect_identical(double_key(pc(dprimes, task = task)), decimal_key(run_cli(args)),
                     label = task)
  }
})

test_that("tasks without K: symmetric in d', inverse at or above 0, K refused", {
  expect_equal(pc(0, task = "triangle"), 1 / 3, tolerance = 1e-15)
  expect_identical(pc(-1.5, task = "tetrad"), pc(1.5, task = "tetrad"))
  d <- c(0.2, 1, 3)
  for (task in c("duo-trio", "triangle", "tetrad", "abx", "abx-io", "same-different-io",
                 "dual-pair", "double-duo-trio", "double-triangle", "double-tetrad")) {
    expect_equal(dprime(pc(d, task = task), task = task), d, tolerance = 1e-12, label = task)
    expect_equal(dprime_from_error_rate(error_rate(d, task = task), task = task), d,
                 tolerance = 1e-12, label = task)
  }
  # Pc = 1 - Pc at d' = 0 is the guessing rate, with no positive d' below it.
  expect_error(dprime(0.3, task = "triangle"), class = "mafc_domain_error")
  expect_error(pc(1, k = 3, task = "triangle"), "takes no K", class = "mafc_domain_error")
  expect_error(pc(1), "needs K", class = "mafc_domain_error")
  # In a vector of tasks, a K of NA is no K: the triangle is computed, the
  # m-AFC element is NA.
  expect_identical(pc(1, k = c(NA, NA), task = c("triangle", "mafc")),
                   c(pc(1, task = "triangle"), NA))
})

test_that("a double protocol is its single task twice, double m-AFC below chance too", {
  d <- c(-2, 0, 0.5, 1.5, 4)
  expect_equal(pc(d, k = 3, task = "double-mafc"), pc(d, k = 3)^2, tolerance = 1e-15)
  expect_equal(dprime(pc(d, k = 3, task = "double-mafc"), k = 3, task = "double-mafc"), d,
               tolerance = 1e-12)
  expect_equal(pc(0, task = "double-triangle"), 1 / 9, tolerance = 1e-15)
  expect_equal(pc(abs(d), task = "double-duo-trio"), pc(abs(d), task = "duo-trio")^2,
               tolerance = 1e-15)
  expect_error(dprime(0.1, task = "double-triangle"), "guessing rate 1/9",
               class = "mafc_domain_error")
  expect_error(pc(1, task = "double-mafc"), "needs K", class = "mafc_domain_error")
})

test_that("match-to-sample with K = 2 is ABX", {
  expect_equal(pc(c(0.5, 1.5), k = 2, task = "match-to-sample"), pc(c(0.5, 1.5), task = "abx"),
               tolerance = 1e-13)
})

test_that("rates: hand-computed cases, recycling, NA and refused rates", {
  r <- rates(c(0.8, 0.69146246127401312), c(0.2, 0.30853753872598688), task = "yes-no")
  expect_equal(r$dprime, c(2 * qnorm(0.8), 1), tolerance = 1e-14)
  expect_equal(r$criterion, c(0, 0), tolerance = 1e-14)
  expect_equal(rates(0.9, 0.3, task = "2afc")$dprime, (qnorm(0.9) - qnorm(0.3)) / sqrt(2),
               tolerance = 1e-14)
  # Unbiased 2AFC: d' from the rates equals the m-AFC inverse at K = 2.
  expect_equal(rates(0.76, 0.24, task = "2afc")$dprime, dprime(0.76, k = 2), tolerance = 1e-13)
  expect_identical(names(r), c("task", "hits", "false_alarms", "dprime", "criterion"))
  expect_true(is.na(rates(NA, 0.2, task = "yes-no")$dprime))
  expect_error(rates(1, 0.2, task = "yes-no"), class = "mafc_domain_error")
  expect_warning(r <- rates(c(0.8, 1), 0.2, task = "yes-no", errors = "na"),
                 class = "mafc_domain_warning")
  expect_true(is.na(r$dprime[2]))
  expect_error(rates(0.8, 0.2, task = "nonsense"), class = "mafc_domain_error")
})
