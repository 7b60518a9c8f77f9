# Replicated tests across assessors: the numbers of mafc replicated and mafc
# replicated-power to the last digit, and the sentences for bad counts.

panel <- c(4, 1, 2, 3, 0, 1, 2, 1, 3, 2, 1, 2)

expect_same_row <- function(rows, lines) {
  printed <- read_cli_csv(lines)
  expect_identical(names(rows), names(printed))
  for (name in setdiff(names(rows), "task")) {
    expect_identical(double_key(rows[[name]]), decimal_key(printed[[name]]), label = name)
  }
}

test_that("replicated() is the command line's fit", {
  skip_without_cli()
  for (model in c("chance-corrected", "beta-binomial")) {
    rows <- replicated(panel, 4, task = "triangle", model = model, pd0 = 0.2)
    lines <- run_cli(c("replicated", "--task", "triangle", "--model", model, "--pd0", "0.2",
                       "--format", "csv", "--digits", "17", paste0(panel, "/4")))
    expect_same_row(rows, lines)
  }
  rows <- replicated(c(3, 7, 12), c(5, 10, 20), k = 4, no_overdispersion = TRUE)
  lines <- run_cli(c("replicated", "-k", "4", "--no-overdispersion", "--format", "csv",
                     "--digits", "17", "3/5", "7/10", "12/20"))
  expect_same_row(rows, lines)
  expect_identical(rows$gamma, 0)
})

test_that("assessors() and the power are the command line's", {
  skip_without_cli()
  lines <- run_cli(c("replicated", "--assessors", "-k", "2", "--format", "csv", "--digits",
                     "17", "3/4", "1/4"))
  printed <- read_cli_csv(lines)
  rows <- assessors(c(3, 1), 4)
  for (name in c("pc", "pc_lower", "pc_upper")) {
    expect_identical(double_key(rows[[name]]), decimal_key(printed[[name]]))
  }
  rows <- replicated_power(pd = 0.3, gamma = 0.2, assessors = 12, replications = 4,
                           task = "triangle")
  expect_same_row(rows, run_cli(c("replicated-power", "--task", "triangle", "--pd", "0.3",
                                  "--gamma", "0.2", "--assessors", "12", "--replications", "4",
                                  "--format", "csv", "--digits", "17")))
  rows <- assessors_for_power(pd = 0.3, gamma = 0.2, replications = 4, power = 0.9,
                              task = "triangle")
  expect_same_row(rows, run_cli(c("replicated-power", "--task", "triangle", "--pd", "0.3",
                                  "--gamma", "0.2", "--power", "0.9", "--replications", "4",
                                  "--format", "csv", "--digits", "17")))
  rows <- assessors_for_power(pd = 0.1, gamma = 0.1, replications = 4, power = 0.8,
                              task = "triangle", test = "similarity", pd0 = 0.3, draws = 500,
                              seed = 4)
  expect_same_row(rows, run_cli(c("replicated-power", "--task", "triangle", "--pd", "0.1",
                                  "--gamma", "0.1", "--power", "0.8", "--replications", "4",
                                  "--test", "similarity", "--pd0", "0.3", "--draws", "500",
                                  "--seed", "4", "--format", "csv", "--digits", "17")))
  expect_true(rows$power >= 0.8 && rows$power_below < 0.8)
  grid <- replicated_power(pd = c(0.1, 0.3), gamma = 0.2, assessors = 12, replications = 4,
                           task = "triangle")
  expect_identical(nrow(grid), 2L)
})

test_that("bad counts get estimate()'s sentences", {
  sentence <- function(call) conditionMessage(tryCatch(call, error = function(e) e))
  expect_identical(sentence(replicated(c(3, 5), 4, task = "triangle")),
                   sentence(estimate(5, 4, task = "triangle")))
  expect_identical(sentence(replicated(c(3, -1), 4, task = "triangle")),
                   sentence(estimate(-1, 4, task = "triangle")))
  expect_identical(sentence(replicated(numeric(), numeric(), task = "triangle")),
                   "No assessors were given; the replicated analysis needs the counts of at least one assessor.")
  expect_identical(sentence(replicated(panel, 4, task = "triangle", model = "beta")),
                   "Unknown replicated model \"beta\"; the choices are chance-corrected and beta-binomial.")
})

test_that("plot() draws the assessors and the fitted mean", {
  fit <- replicated(c(4, 4, 3, 1, 0, 2, 4, 1, 1, 3, 0, 2), 4, task = "triangle")
  expect_s3_class(fit, "mafc_replicated")
  expect_identical(nrow(attr(fit, "assessors")), 12L)
  expect_identical(attr(fit, "guessing"), 1 / 3)
  file <- tempfile(fileext = ".pdf")
  grDevices::pdf(file)
  expect_invisible(plot(fit))
  grDevices::dev.off()
  expect_gt(file.size(file), 1000)
  expect_error(plot(rbind(fit, fit)), "the one fit")
})
