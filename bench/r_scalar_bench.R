# The cost of one scalar call of the R package's statistics (power(),
# estimate(), trials_for_power()), in microseconds per call, and where it
# goes: the whole call, the C++ routine it ends in called directly with the
# same arguments, and R's profile of the rest.
#
#     R_LIBS=build/r/lib Rscript bench/r_scalar_bench.R [calls]
#
# Each figure is the best of three runs of `calls` calls (default 5000).
library(mafc)

args <- commandArgs(trailingOnly = TRUE)
calls <- if (length(args) >= 1) as.numeric(args[1]) else 5000

per_call <- function(f) {
  best <- Inf
  for (r in 1:3) {
    t <- system.time(for (i in seq_len(calls)) f())[["elapsed"]]
    best <- min(best, t)
  }
  1e6 * best / calls
}

cat(sprintf("mafc %s (R %s), %g calls, best of 3, microseconds per call\n",
            packageVersion("mafc"), getRversion(), calls))
cases <- list(
  "power(1, 100, k = 3)" = function() power(1, 100, k = 3),
  "power(1, 100, task = \"triangle\")" = function() power(1, 100, task = "triangle"),
  "estimate(30, 60, k = 3)" = function() estimate(30, 60, k = 3),
  "trials_for_power(1, 0.8, k = 3)" = function() trials_for_power(1, 0.8, k = 3))
for (name in names(cases)) cat(sprintf("%-36s %8.1f\n", name, per_call(cases[[name]])))

# Where the time of power() goes, by R's sampling profiler.
out <- tempfile()
Rprof(out, interval = 0.001)
for (i in seq_len(calls)) power(1, 100, k = 3)
Rprof(NULL)
p <- summaryRprof(out)$by.total
print(head(p[order(-p$total.time), c("total.pct", "self.pct")], 25))
