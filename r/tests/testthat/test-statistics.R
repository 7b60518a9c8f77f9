# estimate(), power(), trials_for_power() and compare(): every column of the
# command line's rows to the last bit, recycling, NA rows and refused rows.

# The tool's CSV rows beside ours, every numeric column compared at 17
# digits, the names (task, group) as they are.
expect_same_rows <- function(ours, lines, label) {
  theirs <- read_cli_csv(lines)
  expect_identical(names(ours), names(theirs), label = label)
  for (column in names(theirs)) {
    if (is.character(ours[[column]])) {
      expect_identical(ours[[column]], theirs[[column]], label = paste(label, column))
    } else {
      expect_identical(double_key(ours[[column]]), decimal_key(theirs[[column]]),
                       label = paste(label, column))
    }
  }
}

counts <- data.frame(correct = c(0, 1, 41, 60, 15, 50, 9999000),
                     trials = c(60, 60, 60, 60, 60, 50, 10000000))

test_that("estimate gives the command line's rows at 17 digits", {
  skip_without_cli()
  settings <- expand.grid(k = c(2, 3, 10), level = c(0.95, 0.9),
                          ci = c("exact", "lr"), correction = c("none", "loglinear", "half"),
                          stringsAsFactors = FALSE)
  for (i in seq_len(nrow(settings))) {
    s <- settings[i, ]
    ours <- estimate(counts$correct, counts$trials, s$k, level = s$level, ci = s$ci,
                     correction = s$correction)
    args <- c("estimate", "-k", s$k, "--level", as_text(s$level), "--ci", s$ci,
              "--correction", s$correction, "--digits", "17", "--format", "csv",
              sprintf("%.0f/%.0f", counts$correct, counts$trials))
    expect_same_rows(as.data.frame(unclass(ours)), run_cli(args),
                     paste(names(s), s, collapse = " "))
  }
})

test_that("power and trials_for_power give the command line's rows at 17 digits", {
  skip_without_cli()
  d <- c(0.25, 1, 1.5, 3)
  for (k in c(2, 3, 8)) {
    args <- c("power", "-k", k, "--dprime", paste(as_text(d), collapse = ","), "--trials", "30",
              "--alpha", "0.01", "--digits", "17", "--format", "csv")
    expect_same_rows(power(d, 30, k, alpha = 0.01), run_cli(args), paste("power, K =", k))
    args <- c("power", "-k", k, "--dprime", paste(as_text(d), collapse = ","), "--power", "0.8",
              "--digits", "17", "--format", "csv")
    expect_same_rows(trials_for_power(d, 0.8, k), run_cli(args), paste("trials, K =", k))
  }
})

test_that("estimate returns a data frame of class mafc_estimate with the tool's columns", {
  rows <- estimate(c(41, 60), 60, 3)
  expect_s3_class(rows, c("mafc_estimate", "data.frame"), exact = TRUE)
  expect_identical(names(rows), c("k", "correct", "trials", "pc", "dprime", "se", "ci_lower",
                                  "ci_upper", "p_chance"))
  expect_identical(rows$dprime[2], Inf)
  expect_true(is.nan(rows$se[2]))
  expect_identical(rows$dprime[1], dprime(41 / 60, 3))
})

test_that("every argument recycles, ci and correction included as single choices", {
  rows <- estimate(c(10, 20, 30, 40), 50, c(2, 4), level = c(0.9, 0.95, 0.99, 0.8))
  one <- function(i, k, level) estimate(c(10, 20, 30, 40)[i], 50, k, level = level)
  expect_identical(rows[3, ], `row.names<-`(one(3, 2, 0.99), 3L))
  expect_identical(rows$k, c(2L, 4L, 2L, 4L))
  expect_identical(nrow(estimate(numeric(0), 10, 2)), 0L)
  p <- power(c(0.5, 1), c(20, 40), 3, alpha = c(0.05, 0.01))
  expect_identical(p$power[2], power(1, 40, 3, alpha = 0.01)$power)
  t <- trials_for_power(1, c(0.8, 0.9), c(2, 3))
  expect_identical(t$trials[2], trials_for_power(1, 0.9, 3)$trials)
  expect_warning(estimate(1:3, 10, c(2, 3)), "not a multiple")
})

test_that("a row with NA keeps its counts and has NA statistics", {
  rows <- estimate(c(10, NA, 30), c(50, 50, NA), 2)
  expect_identical(rows$correct, c(10L, NA, 30L))
  expect_identical(rows$trials, c(50L, 50L, NA))
  expect_true(all(is.na(rows[2:3, c("pc", "dprime", "se", "ci_lower", "ci_upper", "p_chance")])))
  expect_false(anyNA(rows[1, ]))
  expect_true(is.na(estimate(10, 50, 2, level = NA)$dprime))
  expect_true(is.na(power(NA, 30, 2)$power))
  expect_true(is.na(trials_for_power(1, NA, 2)$trials))
})

test_that("refused counts and settings raise the command line's sentences", {
  cases <- list(
    list(quote(estimate(12, 10, 2)),
         "12 correct answers out of 10 trials: the number correct cannot exceed the number of trials."),
    list(quote(estimate(2.5, 10, 2)), "The number of correct answers '2.5' is not a whole number."),
    list(quote(estimate(1, -10, 2)),
         "The number of trials '-10' is negative; a count is a whole number of at least 0."),
    list(quote(estimate(1, 1e20, 2)), paste(
      "The number of trials '100000000000000000000' is above 2^53 = 9007199254740992,",
      "the largest count handled.")),
    list(quote(estimate(1, 10, 1)), "K = 1 is below 2; the number of alternatives K must be at least 2."),
    list(quote(estimate(1, 10, 2, level = 1)), "The confidence level 1 is not strictly between 0 and 1."),
    list(quote(power(1, 0, 2)), "The number of trials is 0; it must be at least 1."),
    list(quote(power(1, 10, 2, alpha = 0)),
         "The significance level alpha 0 is not strictly between 0 and 1."),
    list(quote(trials_for_power(0, 0.8, 2)), paste(
      "d' = 0 is not above 0; the test against guessing gains power with more trials only",
      "when d' is positive.")),
    list(quote(trials_for_power(0.0005, 0.9, 4)), paste(
      "No number of trials up to 10000000 reaches power 0.9 for K = 4 and d' = 0.0005 at",
      "alpha = 0.05.")))
  for (case in cases) {
    e <- tryCatch(eval(case[[1]]), error = function(e) e)
    expect_s3_class(e, "mafc_domain_error")
    expect_identical(conditionMessage(e), case[[2]])
  }
})

test_that("the sentence for a bad row is the one mafc estimate gives", {
  skip_without_cli()
  out <- suppressWarnings(system2(cli_path(), c("estimate", "-k", "2", "12/10"),
                                  stdout = FALSE, stderr = TRUE))
  expect_identical(paste0("mafc: ", tryCatch(estimate(12, 10, 2), error = conditionMessage)),
                   out[1])
})

test_that("errors = \"na\" keeps the other rows and counts the refused ones", {
  expect_warning(rows <- estimate(c(12, 7, 11), 10, 2, errors = "na"),
                 "2 of 3 elements were invalid and gave NA; the first, element 1: 12 correct",
                 class = "mafc_domain_warning")
  expect_identical(rows$correct, c(12L, 7L, 11L))
  expect_identical(is.na(rows$dprime), c(TRUE, FALSE, TRUE))
  expect_identical(rows$dprime[2], estimate(7, 10, 2)$dprime)
})

# compare()'s result as `mafc compare` writes it: the groups, then the row
# all with the test, under the same names; the groups' cells of the test are
# empty (NaN).
compare_rows <- function(x) {
  rows <- rbind(x$groups, x$common)
  blank <- rep(NaN, nrow(x$groups))
  for (name in c("chi_square", "df", "p_same", "pearson", "p_pearson", "wald", "p_wald",
                "weighted_dprime", "weighted_se")) {
    rows[[name]] <- c(blank, x[[name]])
  }
  rows
}

# Each R call beside the command line that should give the same rows: every
# kind of test and statistic on tasks with and without K.
task_cases <- list(
  list(quote(estimate(c(36, 20, 0, 80), 80, task = "triangle")),
       c("estimate", "--task", "triangle", "36/80", "20/80", "0/80", "80/80")),
  list(quote(estimate(c(36, 20, 80), 80, task = "triangle", test = "similarity", pd0 = 0.3)),
       c("estimate", "--task", "triangle", "--test", "similarity", "--pd0", "0.3", "36/80",
         "20/80", "80/80")),
  list(quote(estimate(c(31, 12), 50, task = "tetrad", dprime0 = 0.5, statistic = "likelihood",
                      ci = "lr", level = 0.9)),
       c("estimate", "--task", "tetrad", "--dprime0", "0.5", "--statistic", "likelihood",
         "--ci", "lr", "--level", "0.9", "31/50", "12/50")),
  list(quote(estimate(c(30, 22), 40, task = "duo-trio", test = "similarity", dprime0 = 1,
                      statistic = "score")),
       c("estimate", "--task", "duo-trio", "--test", "similarity", "--dprime0", "1",
         "--statistic", "score", "30/40", "22/40")),
  list(quote(estimate(c(41, 10), 60, k = 3, pd0 = 0.2, statistic = "wald",
                      correction = "loglinear")),
       c("estimate", "-k", "3", "--pd0", "0.2", "--statistic", "wald", "--correction",
         "loglinear", "41/60", "10/60")),
  list(quote(power(c(0, 0.5), 100, task = "triangle", test = "similarity", pd0 = 0.3)),
       c("power", "--task", "triangle", "--test", "similarity", "--pd0", "0.3", "--dprime",
         "0,0.5", "--trials", "100")),
  list(quote(power(c(1.5, 2), 60, k = 4, dprime0 = 0.5, alpha = 0.01)),
       c("power", "-k", "4", "--dprime0", "0.5", "--dprime", "1.5,2", "--trials", "60",
         "--alpha", "0.01")),
  list(quote(trials_for_power(c(0, 0.375), 0.8, task = "triangle", test = "similarity",
                              pd0 = 0.3)),
       c("power", "--task", "triangle", "--test", "similarity", "--pd0", "0.3", "--dprime",
         "0,0.375", "--power", "0.8")),
  list(quote(trials_for_power(1, c(0.9), task = "tetrad", dprime0 = 0.25)),
       c("power", "--task", "tetrad", "--dprime0", "0.25", "--dprime", "1", "--power", "0.9")),
  list(quote(compare_rows(compare(c(25, 20, 30), 40, task = "triangle"))),
       c("compare", "--task", "triangle", "25/40", "20/40", "30/40")),
  list(quote(compare_rows(compare(c(41, 35), 60, k = 3, dprime0 = 1))),
       c("compare", "-k", "3", "--dprime0", "1", "41/60", "35/60")),
  list(quote(compare_rows(compare(c(12, 30, 19), c(50, 50, 40), task = "tetrad",
                                  test = "similarity", pd0 = 0.5, statistic = "likelihood",
                                  ci = "lr", level = 0.9))),
       c("compare", "--task", "tetrad", "--test", "similarity", "--pd0", "0.5", "--statistic",
         "likelihood", "--ci", "lr", "--level", "0.9", "12/50", "30/50", "19/40")))

test_that("tasks and tests give the command line's rows at 17 digits", {
  skip_without_cli()
  for (case in task_cases) {
    expect_same_rows(as.data.frame(unclass(eval(case[[1]]))),
                     run_cli(c(case[[2]], "--digits", "17", "--format", "csv")),
                     deparse1(case[[1]]))
  }
})

test_that("the exact tests are R's own binomial tails", {
  # Triangle: Pc0 = 1/3 + Pd0 (1 - 1/3).
  rows <- estimate(c(36, 20), 80, task = "triangle", test = "similarity", pd0 = 0.3)
  expect_equal(rows$p_value, pbinom(c(36, 20), 80, 1 / 3 + 0.3 * 2 / 3), tolerance = 1e-13)
  expect_equal(estimate(36, 80, task = "triangle")$p_value,
               pbinom(35, 80, 1 / 3, lower.tail = FALSE), tolerance = 1e-13)
  p <- power(0.5, 100, task = "triangle", test = "similarity", pd0 = 0.3)
  expect_equal(p$power, pbinom(p$critical_count, 100, p$pc), tolerance = 1e-13)
})

test_that("Pd and the test's p-value join the rows once a task or a test is asked for", {
  base <- c("correct", "trials", "pc", "dprime", "se", "ci_lower", "ci_upper", "p_chance")
  tested <- c(base, "pd", "pd_lower", "pd_upper", "p_value")
  expect_identical(names(estimate(30, 40, k = 2)), c("k", base))
  expect_identical(names(estimate(30, 40, k = 2, test = "similarity")), c("k", tested))
  expect_identical(names(estimate(30, 40, k = 2, task = "mafc")), c("task", "k", tested))
  expect_identical(names(estimate(30, 40, task = "triangle")), c("task", tested))
  expect_identical(names(power(1, 40, task = "tetrad")),
                   c("task", "dprime", "trials", "alpha", "pc", "critical_count", "power"))
})

test_that("the null recycles and an NA null gives an NA row", {
  rows <- estimate(30, 40, task = "triangle", pd0 = c(0, 0.2, NA))
  expect_identical(rows$p_value[2], estimate(30, 40, task = "triangle", pd0 = 0.2)$p_value)
  expect_identical(is.na(rows$p_value), c(FALSE, FALSE, TRUE))
  t <- trials_for_power(0, 0.8, task = "triangle", test = "similarity", pd0 = c(0.3, 0.5))
  expect_identical(t$trials[2],
                   trials_for_power(0, 0.8, task = "triangle", test = "similarity", pd0 = 0.5)$trials)
  expect_identical(estimate(36, 80, k = c(3, NA), task = c("mafc", "triangle"))$dprime[2],
                   estimate(36, 80, task = "triangle")$dprime)
})

test_that("refused tasks, K and nulls raise the library's sentences", {
  cases <- list(
    list(quote(estimate(30, 40)), "The task mafc needs K (an integer from 2 to 2147483647)."),
    list(quote(estimate(30, 40, k = 3, dprime0 = 1, pd0 = 0.2)),
         "Give the null hypothesis as d'0 or as Pd0, not both."),
    list(quote(power(1, 40, task = "triangle", dprime0 = -1)),
         "d'0 = -1 is below 0; the null hypothesis is a d' of at least 0."),
    list(quote(trials_for_power(0, 0.8, task = "triangle", test = "similarity", pd0 = 1)),
         paste("Pd0 = 1 is outside [0, 1); the proportion of discriminators under the null",
               "hypothesis is at least 0 and below 1.")),
    list(quote(compare(c(41, 65), 60, k = 3)), paste(
      "Group 2: 65 correct answers out of 60 trials: the number correct cannot exceed the",
      "number of trials.")),
    list(quote(compare(41, 60, k = 3)), "A comparison needs at least two groups; got 1."))
  for (case in cases) {
    e <- tryCatch(eval(case[[1]]), error = function(e) e)
    expect_s3_class(e, "mafc_domain_error")
    expect_identical(conditionMessage(e), case[[2]])
  }
  expect_error(estimate(30, 40, task = "triangle", k = 3), "takes no K",
               class = "mafc_domain_error")
  expect_error(compare(c(4, 5), 10, task = "triangle", k = 3), "takes no K",
               class = "mafc_domain_error")
})

test_that("compare: group names, NA groups and errors = \"na\"", {
  x <- compare(c(25, 20), 40, group = c("old", "new"), task = "triangle")
  expect_s3_class(x, "mafc_comparison")
  expect_identical(x$groups$group, c("old", "new"))
  expect_identical(x$groups$dprime, estimate(c(25, 20), 40, task = "triangle")$dprime)
  expect_identical(x$common$dprime, estimate(45, 80, task = "triangle")$dprime)
  expect_output(print(x), "df = 1")
  na <- compare(c(25, NA), 40, task = "triangle")
  expect_identical(is.na(na$groups$dprime), c(FALSE, TRUE))
  expect_true(is.na(na$chi_square) && is.na(na$common$dprime))
  expect_warning(bad <- compare(c(25, 50), 40, task = "triangle", errors = "na"),
                 "1 of 2 elements", class = "mafc_domain_warning")
  expect_identical(bad$groups$dprime[1], x$groups$dprime[1])
  expect_true(is.na(bad$p_same))
})

test_that("compare takes a task and K per group", {
  # sensR's example of a triangle, a duo-trio and a 2-AFC panel; the common
  # d' and G^2 are the command line's (checked there against 30-digit
  # mpmath), G^2 with the duo-trio group below guessing counted at it.
  x <- compare(c(60, 45, 55), 100, task = c("triangle", "duo-trio", "mafc"),
               k = c(NA, NA, 2))
  expect_equal(x$common$dprime, 0.35844862937976985, tolerance = 1e-13)
  expect_equal(x$chi_square, 28.500284592392831, tolerance = 1e-12)
  expect_identical(x$df, 2)
  expect_identical(x$groups$task, c("triangle", "duo-trio", "mafc"))
  expect_identical(x$groups$dprime[1], estimate(60, 100, task = "triangle")$dprime)
  expect_null(x$task)
  expect_error(compare(c(60, 55), 100, task = c("triangle", "mafc")),
               class = "mafc_domain_error")
})
