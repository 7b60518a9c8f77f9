# plot() of estimate()'s rows: each task's and K's Pc curve with its guessing
# rate, and each estimate on its curve with its confidence interval as a
# horizontal bar.  Anything beyond the d' axis (the infinite d' of all answers correct,
# an infinite bound) ends in an arrow at the edge it lies beyond.

# Okabe and Ito's colours, told apart also by readers with a colour-vision
# deficiency; each curve has a line type of its own so that grey prints work.
okabe_ito <- c("#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9",
               "#000000", "#F0E442")

# The d' at which a task's curve is drawn: over the whole axis for m-AFC;
# from d' = 0 on for the tasks whose Pc is the same at d' and -d' and whose
# estimates are never negative, as the task says of itself and as the
# command line's figure draws them.
curve_grid <- function(task, xlim) {
  from <- if (.task_properties(task)$from_zero) max(xlim[1], 0) else xlim[1]
  if (from >= xlim[2]) return(numeric(0))
  seq(from, xlim[2], length.out = 401)
}

# The height each estimate is drawn at: its Pc, except that several at
# Pc = 1 (all correct) or at Pc = 0 stand apart in lanes beyond the axis'
# edge, as the command line's figure places them, rather than on one line
# where the bars hide each other.
estimate_heights <- function(pc, lane = 0.04) {
  y <- pc
  for (edge in c(1, 0)) {
    at <- which(!is.na(pc) & pc == edge)
    if (length(at) > 1L) {
      y[at] <- edge + (if (edge == 1) 1 else -1) * lane * seq_along(at)
    }
  }
  y
}

# Points on the device, y growing downwards, from user coordinates and back:
# the units of the label placement the command line's figure uses.
to_points <- function(x, y) {
  din <- graphics::par("din") * 72
  list(x = graphics::grconvertX(x, "user", "ndc") * din[1],
       y = (1 - graphics::grconvertY(y, "user", "ndc")) * din[2])
}
from_points <- function(x, y) {
  din <- graphics::par("din") * 72
  list(x = graphics::grconvertX(x / din[1], "ndc", "user"),
       y = graphics::grconvertY(1 - y / din[2], "ndc", "user"))
}

# The labels beside their points, placed by the command line's rule: clear
# of every marker, bar and other label, beside the point first, then beyond
# its bar's ends, then further off with a leader line; one with no room
# anywhere becomes a number, listed in a key at the top left.
draw_labels <- function(labels, x, y, lower, upper, curve_x, curve_y, cex = 0.85) {
  n <- length(labels)
  centre <- to_points(x, y)
  radius <- 0.375 * 1.3 * graphics::par("cin")[2] * 72
  markers <- cbind(centre$x - radius, centre$y - radius, centre$x + radius, centre$y + radius)
  left <- to_points(lower, y)$x
  right <- to_points(upper, y)$x
  has_bar <- !is.na(left) & !is.na(right) & right > left
  left[!has_bar] <- 0
  right[!has_bar] <- 0
  width <- graphics::strwidth(labels, units = "inches", cex = cex) * 72
  height <- graphics::strheight("Mg", units = "inches", cex = cex) * 72 * 1.35
  tag <- graphics::strwidth(as.character(n), units = "inches", cex = cex) * 72 + 2
  bar_half <- 2
  obstacles <- rbind(markers, cbind(left, centre$y - bar_half, right, centre$y + bar_half)[has_bar, , drop = FALSE])
  usr <- graphics::par("usr")
  corner <- to_points(usr[1:2], usr[4:3])
  # Labels may use the lanes above the frame, up to the highest lane.
  top <- min(corner$y[1], min(centre$y) - radius - height)
  region <- c(corner$x[1], top, corner$x[2], corner$y[2])
  curve <- to_points(curve_x, curve_y)
  keep <- is.finite(curve$x) & is.finite(curve$y)
  placed <- .place_labels(markers, cbind(width, height, tag), cbind(as.numeric(has_bar), left, right),
                          region, obstacles, cbind(curve$x, curve$y)[keep, , drop = FALSE], 2, 4)
  keyed <- placed[, 5] == 1
  shown <- labels
  shown[keyed] <- as.character(seq_len(sum(keyed)))
  for (i in seq_len(n)) {
    if (placed[i, 6] == 1) {
      # From the marker's edge to the nearest point of the label's box.
      tx <- min(max(centre$x[i], placed[i, 1]), placed[i, 3])
      ty <- min(max(centre$y[i], placed[i, 2]), placed[i, 4])
      length <- sqrt((tx - centre$x[i])^2 + (ty - centre$y[i])^2)
      if (length > radius + 1) {
        from <- from_points(centre$x[i] + (tx - centre$x[i]) * (radius + 1) / length,
                            centre$y[i] + (ty - centre$y[i]) * (radius + 1) / length)
        to <- from_points(tx, ty)
        graphics::segments(from$x, from$y, to$x, to$y, col = "grey50", lwd = 0.8)
      }
    }
  }
  at <- from_points(placed[, 1], (placed[, 2] + placed[, 4]) / 2)
  graphics::text(at$x, at$y, shown, adj = c(0, 0.5), cex = cex)
  if (any(keyed)) {
    graphics::legend("topleft", legend = paste0(shown[keyed], "  ", labels[keyed]), bg = "white",
                     cex = cex * 0.9, inset = 0.01)
  }
  invisible(placed)
}

plot.mafc_estimate <- function(x, labels = NULL, xlim = NULL, col = NULL,
                               main = "Estimates on the Pc curves", xlab = "d'",
                               ylab = "Proportion correct Pc", legend = TRUE, ...) {
  drawn <- !is.na(x$dprime)
  if (!any(drawn)) {
    stop("There is no estimate to draw: every row has d' NA.", call. = FALSE)
  }
  # One curve per task and K among the estimates: rows without a task column
  # are m-AFC, rows without a k column are of tasks without K.
  task <- if (is.null(x$task)) rep(.default_task(), nrow(x)) else x$task
  k <- if (is.null(x$k)) rep(NA_real_, nrow(x)) else x$k
  curves <- unique(data.frame(task = task, k = k, stringsAsFactors = FALSE)[drawn, , drop = FALSE])
  is_default <- .task_properties(curves$task)$default
  curves <- curves[order(!is_default, curves$task, curves$k), , drop = FALSE]
  is_default <- .task_properties(curves$task)$default
  curve_of <- match(paste(task, k), paste(curves$task, curves$k))
  names <- ifelse(is_default, paste("K =", curves$k),
                  ifelse(is.na(curves$k), curves$task, paste0(curves$task, ", K = ", curves$k)))
  if (is.null(xlim)) {
    ends <- c(x$dprime, x$ci_lower, x$ci_upper)
    xlim <- range(-1, 4, ends[is.finite(ends)])
  }
  col <- rep_len(if (is.null(col)) okabe_ito else col, nrow(curves))
  graphics::plot(NA, xlim = xlim, ylim = c(0, 1), xaxs = "i", main = main, xlab = xlab,
                 ylab = ylab, ...)
  for (j in seq_len(nrow(curves))) {
    grid <- curve_grid(curves$task[j], xlim)
    lines(grid, pc(grid, curves$k[j], curves$task[j]), col = col[j], lty = j, lwd = 2)
    # The guessing rate: Pc at d' = 0.
    abline(h = pc(0, curves$k[j], curves$task[j]), col = adjustcolor(col[j], alpha.f = 0.6),
           lty = 3)
  }

  # Bars that start further right are drawn later, on top: two all-correct
  # rows at Pc = 1 share a line, and the shorter bar stays visible on the
  # longer one.
  rows <- which(drawn)
  rows <- rows[order(x$ci_lower[rows], na.last = FALSE)]
  colour <- col[curve_of[rows]]
  y <- estimate_heights(x$pc[rows])
  # Lanes beyond the edge are drawn in the margin.
  old <- par(xpd = NA)
  on.exit(par(old), add = TRUE)
  clamp <- function(d) pmin(pmax(d, xlim[1]), xlim[2])
  lower <- x$ci_lower[rows]
  upper <- x$ci_upper[rows]
  segments(clamp(lower), y, clamp(upper), y, col = colour, lwd = 1.5)
  beyond_right <- !is.na(upper) & upper > xlim[2]
  beyond_left <- !is.na(lower) & lower < xlim[1]
  arrow_length <- 0.1
  if (any(beyond_right)) {
    arrows(xlim[2] - 0.04 * diff(xlim), y[beyond_right], xlim[2], y[beyond_right],
           length = arrow_length, col = colour[beyond_right], lwd = 1.5)
  }
  if (any(beyond_left)) {
    arrows(xlim[1] + 0.04 * diff(xlim), y[beyond_left], xlim[1], y[beyond_left],
           length = arrow_length, col = colour[beyond_left], lwd = 1.5)
  }
  d <- x$dprime[rows]
  inside <- d >= xlim[1] & d <= xlim[2]
  points(d[inside], y[inside], pch = 21, bg = colour[inside], col = "black", cex = 1.3)
  if (!is.null(labels)) {
    labels <- rep_len(as.character(labels), nrow(x))[rows]
    # An estimate beyond the axis is labelled at its arrow's end.
    at <- ifelse(inside, d, clamp(ifelse(d > xlim[2], xlim[2], xlim[1])))
    curve_x <- unlist(lapply(seq_len(nrow(curves)), function(j) curve_grid(curves$task[j], xlim)))
    curve_y <- unlist(lapply(seq_len(nrow(curves)), function(j) {
      pc(curve_grid(curves$task[j], xlim), curves$k[j], curves$task[j])
    }))
    draw_labels(labels, at, y, clamp(lower), clamp(upper), curve_x, curve_y)
  }
  if (legend) {
    graphics::legend("bottomright", legend = names, col = col, lty = seq_len(nrow(curves)),
                     lwd = 2, bg = "white")
  }
  invisible(x)
}

# plot() of replicated()'s fit: each assessor's own proportion correct with
# its exact interval as a vertical bar, the fitted mean Pc as a line with its
# profile-likelihood interval as a band, and the guessing rate dotted.
plot.mafc_replicated <- function(x, labels = NULL, col = okabe_ito[1:2],
                                 main = "Assessors and the fitted mean",
                                 xlab = "Assessor", ylab = "Proportion correct Pc", ...) {
  a <- attr(x, "assessors")
  if (is.null(a) || nrow(x) != 1L) {
    stop("plot() draws the one fit replicated() returns.", call. = FALSE)
  }
  n <- nrow(a)
  # Room above Pc = 1 for the legend, clear of the assessors' bars.
  graphics::plot(NA, xlim = c(0.5, n + 0.5), ylim = c(-0.04, 1.3), xaxs = "i", yaxs = "i",
                 xaxt = "n", yaxt = "n", main = main, xlab = xlab, ylab = ylab, ...)
  graphics::axis(1, at = seq_len(n), labels = if (is.null(labels)) seq_len(n) else labels)
  graphics::axis(2, at = seq(0, 1, 0.2))
  band <- grDevices::adjustcolor(col[2], alpha.f = 0.2)
  graphics::rect(0.5, x$pc_lower, n + 0.5, x$pc_upper, col = band, border = NA)
  graphics::abline(h = x$pc, col = col[2], lwd = 2)
  graphics::abline(h = attr(x, "guessing"), lty = 3)
  graphics::segments(seq_len(n), a$pc_lower, seq_len(n), a$pc_upper, col = col[1])
  graphics::points(seq_len(n), a$pc, pch = 19, col = col[1])
  graphics::legend("top", bty = "n", cex = 0.8, ncol = 2,
                   legend = c("assessor's Pc, exact interval",
                              sprintf("fitted mean Pc %.3g, interval %.3g to %.3g", x$pc,
                                      x$pc_lower, x$pc_upper),
                              "guessing rate"),
                   col = c(col[1], col[2], "black"), lty = c(1, 1, 3), pch = c(19, NA, NA),
                   lwd = c(1, 2, 1))
  invisible(x)
}
