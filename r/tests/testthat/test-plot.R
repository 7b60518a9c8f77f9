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

test_that("several perfect scores stand apart beyond the edge, not on one line", {
  rows <- estimate(c(50, 40, 30, 0, 0), c(50, 40, 60, 40, 20), k = c(2, 4, 2, 2, 3))
  y <- mafc:::estimate_heights(rows$pc)
  expect_identical(y[3], rows$pc[3])
  expect_true(all(y[1:2] > 1) && y[1] != y[2])
  expect_true(all(y[4:5] < 0) && y[4] != y[5])
  expect_identical(mafc:::estimate_heights(c(1, 0.5)), c(1, 0.5))
})

test_that("curves and the default task come from the tasks themselves", {
  expect_identical(mafc:::.default_task(), "mafc")
  properties <- mafc:::.task_properties(c("mafc", "triangle"))
  expect_identical(properties$from_zero, c(FALSE, TRUE))
  expect_identical(properties$label, c("m-AFC", "triangle"))
})

test_that("labels at about the same place stand apart, placed by the command line's rule", {
  rows <- estimate(c(2, 3, 4), 100, 2)
  labels <- c("2AFC 2%", "2AFC 3%", "2AFC 4%")
  file <- tempfile(fileext = ".png")
  grDevices::png(file, width = 800, height = 600)
  plot(rows)
  placed <- mafc:::draw_labels(labels, rows$dprime, rows$pc, rows$ci_lower, rows$ci_upper,
                               numeric(0), numeric(0))
  # Each marker, in the same units, to be kept clear of.
  centre <- mafc:::to_points(rows$dprime, rows$pc)
  # Points and positions convert back to where they were drawn.
  back <- mafc:::from_points(centre$x, centre$y)
  grDevices::dev.off()
  expect_equal(back$x, rows$dprime)
  expect_equal(back$y, rows$pc)
  expect_identical(dim(placed), c(3L, 6L))
  expect_true(all(placed[, 5] == 0))  # every label shown whole, none as a number
  overlap <- function(a, b) a[1] < b[3] && b[1] < a[3] && a[2] < b[4] && b[2] < a[4]
  for (i in 1:3) {
    for (j in seq_len(i - 1)) expect_false(overlap(placed[i, 1:4], placed[j, 1:4]))
    for (j in 1:3) {
      expect_false(overlap(placed[i, 1:4], c(centre$x[j] - 3, centre$y[j] - 3,
                                             centre$x[j] + 3, centre$y[j] + 3)))
    }
  }
})
