# R's conventions: a test as an htest, no base R function masked in effect,
# data = for column names, counts as integers.

test_that("compare() is an htest with R's fields and prints like binom.test", {
  x <- compare(c(30, 41), c(60, 60), group = c("a", "b"), task = "triangle")
  expect_s3_class(x, "htest")
  expect_identical(x$statistic, c("G^2" = x$chi_square))
  expect_identical(x$parameter, c(df = x$df))
  expect_identical(x$p.value, x$p_same)
  expect_identical(x$estimate, c("d' a" = x$groups$dprime[1], "d' b" = x$groups$dprime[2]))
  expect_identical(x$alternative, "two.sided")
  expect_identical(x$method, "Likelihood-ratio test of one d' across groups, task triangle")
  expect_identical(x$data.name, "c(30, 41) out of c(60, 60)")
  printed <- capture.output(print(x))
  expect_identical(printed[2], "\tLikelihood-ratio test of one d' across groups, task triangle")
  expect_identical(printed[4], "data:  c(30, 41) out of c(60, 60)")
  expect_match(printed[5], "^G\\^2 = 4\\.2017, df = 1, p-value = 0\\.04038$")
  expect_match(printed[6], "^alternative hypothesis: ")
  # stats' own print of a test reads the same fields.
  expect_output(stats:::print.htest(x), "G\\^2 = 4\\.2017, df = 1, p-value = 0\\.04038")
  across <- compare(c(30, 41), 60, task = c("triangle", "mafc"), k = c(NA, 3))
  expect_identical(across$method, "Likelihood-ratio test of one d' across the groups' tasks")
})

test_that("the only base R name the package exports is power, and it stays stats::power", {
  base <- unlist(lapply(c("base", "stats", "graphics", "grDevices", "utils", "datasets",
                          "methods"), getNamespaceExports))
  expect_identical(intersect(getNamespaceExports("mafc"), base), "power")
  # Called as stats::power is, it is stats::power: GLM links keep working.
  for (lambda in list(1, 1 / 3, 0)) {
    expect_identical(power(lambda)$name, stats::power(lambda)$name)
  }
  expect_identical(power()$name, stats::power()$name)
  expect_identical(power(lambda = 0.5)$name, "mu^0.5")
  expect_identical(binomial(link = power(0.5))$link, "mu^0.5")
  # With the counts it is the old name of power_for_trials().
  expect_identical(power(1, 30, k = 3), power_for_trials(1, 30, k = 3))
  expect_identical(power(dprime = 1, trials = 30, k = 3, alpha = 0.01),
                   power_for_trials(1, 30, 3, alpha = 0.01))
})

test_that("data = takes column names, then the caller's variables", {
  df <- data.frame(correct = c(30, 41), trials = 60, g = c("a", "b"))
  kk <- 3
  expect_identical(estimate(correct, trials, k = kk, data = df),
                   estimate(df$correct, df$trials, k = 3))
  expect_identical(power_for_trials(c(0.5, 1), trials, k = kk, data = df),
                   power_for_trials(c(0.5, 1), 60, k = 3))
  expect_identical(trials_for_power(correct / 60, power = 0.8, k = kk, data = df),
                   trials_for_power(c(0.5, 41 / 60), power = 0.8, k = 3))
  x <- compare(correct, trials, group = g, task = "triangle", data = df)
  expect_identical(x$data.name, "correct out of trials")
  expect_identical(x$groups$group, c("a", "b"))
  expect_identical(assessors(correct, trials, data = df), assessors(c(30, 41), 60))
  expect_identical(replicated(correct, trials, task = "triangle", data = list(correct = 3:4,
                                                                              trials = 6)),
                   replicated(3:4, 6, task = "triangle"))
  expect_identical(compare_pairs(correct, trials, group = g, k = 3, data = df)$pairs,
                   compare_pairs(c(30, 41), 60, group = c("a", "b"), k = 3)$pairs)
  sessions <- data.frame(h = c(40, 30), s = 50, f = c(10, 20), n = 50)
  expect_identical(yes_no(h, s, f, n, data = sessions), yes_no(c(40, 30), 50, c(10, 20), 50))
  expect_identical(two_ac(h, f, s, data = sessions), two_ac(c(40, 30), c(10, 20), 50))
  expect_error(estimate(correct, trials, data = 1:3), "data must be a data frame or a list",
               class = "mafc_argument_error")
  expect_error(estimate(missing_column, trials, data = df), "missing_column")
})

test_that("counts and K come back as integers, beyond 2^31 - 1 as numbers", {
  e <- estimate(c(7, 8), 10, k = 2)
  expect_type(e$k, "integer")
  expect_type(e$correct, "integer")
  expect_type(e$trials, "integer")
  p <- power_for_trials(1, 30, k = 3)
  expect_type(p$critical_count, "integer")
  expect_type(p$trials, "integer")
  expect_type(trials_for_power(1, 0.8, k = 3)$stable_trials, "integer")
  expect_type(compare(c(7, 8), 10, k = 2)$groups$correct, "integer")
  expect_type(compare(c(7, 8), 10, k = 2)$df, "double")  # a list field, as in htest
  expect_type(yes_no(40, 50, 10, 50)$hits, "integer")
  expect_type(two_ac_power(0, 1, 100)$trials, "integer")
  expect_type(assessors(3, 4)$correct, "integer")
  # NA stays NA; a count beyond R's integers keeps its column a number.
  expect_identical(estimate(c(NA, 7), 10, k = 2)$correct, c(NA, 7L))
  big <- mafc:::counts_as_integers(data.frame(trials = c(10, 3e9), pc = 0.5), "Estimate")
  expect_identical(big$trials, c(10, 3e9))
})

test_that("the results that are lists have tidy data frames", {
  x <- compare(c(30, 41), 60, group = c("a", "b"), task = "triangle")
  rows <- as.data.frame(x)
  expect_identical(rows$group, c("a", "b", "all"))
  expect_identical(rows$dprime, c(x$groups$dprime, x$common$dprime))
  expect_identical(unique(rows$p.value), x$p.value)
  expect_identical(unique(rows$df), x$df)
  across <- as.data.frame(compare(c(30, 41), 60, task = c("triangle", "mafc"), k = c(NA, 3)))
  expect_identical(across$task, c("triangle", "mafc", NA))
  pairs <- compare_pairs(c(30, 41, 50), 60, group = c("a", "b", "c"), k = 3)
  tidy <- as.data.frame(pairs)
  expect_identical(tidy[names(pairs$pairs)], pairs$pairs)
  expect_identical(tidy$group_letters, unname(pairs$letters[pairs$pairs$group]))
  expect_output(print(pairs), "\\$letters")
})
