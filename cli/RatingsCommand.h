// `mafc ratings`: the ratings design (stats/Ratings.h) from a 2 x J table of
// sureness categories, given on the command line (the A row's J counts, then
// the not-A row's) or as a CSV/TSV table with a row per category (columns
// signal and noise, and group for several tables).  --table picks the fits,
// the thresholds, the ROC points or the summary, with the columns of the
// results' descriptions (records/RatingsRecord.h).
#pragma once

#include "cli/Command.h"

namespace MafcCli {

RegisteredCommand AddRatingsCommand(CLI::App& app);

}  // namespace MafcCli
