# compare_pairs(), rescale() and the normal conventions of power() and
# trials_for_power(): the command line's numbers, the published sample sizes
# and R's p.adjust.

test_that("pairs are the command line's rows, adjusted as p.adjust adjusts", {
  skip_without_cli()
  x <- compare_pairs(c(25, 20, 30, 40), 40, task = "triangle")
  theirs <- read.csv(text = run_cli(c("compare", "--task", "triangle", "--pairs", "--digits",
                                      "17", "--format", "csv", "25/40", "20/40", "30/40",
                                      "40/40")),
                     colClasses = "character")
  expect_identical(names(x$pairs), names(theirs))
  expect_identical(x$pairs$group, as.character(theirs$group))
  for (column in c("difference", "se", "ci_lower", "ci_upper", "statistic", "p_value",
                   "p_adjusted")) {
    ours <- x$pairs[[column]]
    cells <- suppressWarnings(as.numeric(theirs[[column]]))
    expect_identical(is.na(ours), is.na(cells), label = column)
    expect_equal(ours[!is.na(ours)], cells[!is.na(cells)], tolerance = 1e-15, label = column)
  }
  for (method in c("holm", "bonferroni", "hochberg", "BH", "none")) {
    y <- compare_pairs(c(25, 20, 30, 40), 40, task = "triangle", adjust = method)
    expect_identical(y$pairs$p_adjusted, p.adjust(y$pairs$p_value, method), label = method)
  }
  expect_identical(unname(x$letters), c("b", "b", "b", "a"))
  expect_identical(names(x$letters), c("1", "2", "3", "4"))
})

test_that("a control, the Wald test and the errors", {
  x <- compare_pairs(c(25, 20, 30), 40, group = c("A", "B", "C"), task = "triangle",
                     control = "B", test = "wald", adjust = "none")
  expect_null(x$letters)
  expect_identical(x$pairs$versus, c("B", "B"))
  expect_equal(x$pairs$p_value[2], 0.024755025291106306, tolerance = 1e-10)
  expect_error(compare_pairs(25, 40, task = "triangle"),
               "A comparison needs at least two groups; got 1.", fixed = TRUE)
  expect_error(compare_pairs(c(25, 20), 40, task = "triangle", control = "X"),
               "The control 'X' is none of the groups.", fixed = TRUE)
  expect_error(compare_pairs(c(25, 20), 40, task = "triangle", adjust = "fdr"),
               "Unknown adjustment \"fdr\"", fixed = TRUE)
})

test_that("the normal conventions give the published triangle sample sizes", {
  sizes <- sapply(c("exact", "normal", "cont.normal"), function(s)
    trials_for_power(1, 0.8, task = "triangle", statistic = s)$trials)
  expect_identical(unname(sizes), c(202L, 197L, 209L))
  p <- power(1, 100, task = "triangle", statistic = "cont.normal")
  expect_identical(p$critical_count, 42L)
  expect_equal(p$power, 0.51757972308705103, tolerance = 1e-10)
})

test_that("rescale() carries the standard error to every scale", {
  x <- rescale(pc = 0.6, se = 0.049, task = "triangle")
  expect_identical(names(x), c("task", "pc", "pd", "dprime", "se_pc", "se_pd", "se_dprime"))
  expect_equal(x$dprime, 1.9755851505780593, tolerance = 1e-11)
  expect_equal(x$se_dprime, 0.24863476352419893, tolerance = 1e-11)
  y <- rescale(dprime = c(1, -0.5), se = 0.2, k = 4)
  expect_identical(y$pd[2], 0)
  expect_true(is.na(y$se_pd[2]))
  expect_error(rescale(pc = 0.5, pd = 0.2), "Give one of pc, pd and dprime.", fixed = TRUE)
  expect_error(rescale(pc = 1.5, task = "triangle"), "Pc = 1.5 is not between 0 and 1.",
               fixed = TRUE)
})
