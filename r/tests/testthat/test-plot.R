# The figure: drawn without error on a file device, with estimates beyond the
# axis (all correct) and rows without an estimate among them.

test_that("plot() draws estimates on their curves and returns them invisibly", {
  rows <- estimate(c(73, 31, 100, 19, NA), 100, c(4, 4, 4, 2, 2))
  file <- tempfile(fileext = ".png")
  grDevices::png(file, width = 600, height = 450)
  visible <- withVisible(plot(rows, labels = LETTERS[1:5]))
  grDevices::dev.off()
  expect_false(visible$visible)
  expect_identical(visible$value, rows)
  expect_gt(file.size(file), 1000)
})

test_that("plot() refuses rows that hold no estimate at all", {
  rows <- estimate(NA, 10, 2)
  expect_error(plot(rows), "no estimate to draw")
})

test_that("plot() draws a curve per task and K, tasks without K among them", {
  rows <- estimate(c(36, 70, 20), 80, k = c(NA, 4, NA), task = c("triangle", "mafc", "tetrad"))
  file <- tempfile(fileext = ".png")
  grDevices::png(file, width = 600, height = 450)
  plot(rows, labels = c("triangle", "4-AFC", "tetrad"))
  grDevices::dev.off()
  expect_gt(file.size(file), 1000)
})

test_that("the symmetric tasks' curves start at d' = 0, m-AFC's at the axis' left end", {
  expect_equal(range(mafc:::curve_grid("mafc", c(-1, 4))), c(-1, 4))
  expect_equal(range(mafc:::curve_grid("triangle", c(-1, 4))), c(0, 4))
  expect_equal(range(mafc:::curve_grid("tetrad", c(0.5, 4))), c(0.5, 4))
  expect_length(mafc:::curve_grid("duo-trio", c(-3, -1)), 0)
})
