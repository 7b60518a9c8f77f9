// Post-hoc comparisons of groups' d': every pair, or each group against a
// control, each with the difference of d' (first − second), its standard
// error √(se₁² + se₂²) from the groups' own estimates (stats/Estimate.h), the
// Wald interval difference ± z·se, and a two-sided test of equal d':
//
//   likelihood: G² of the pair alone (stats/Compare.h, each group of its own
//               task), p = P(χ²₁ ≥ G²), the statistic its signed root;
//   Wald:       z = difference / se, p = P(|Z| ≥ |z|).
//
// The p-values are adjusted over the family (stats/Multiplicity.h), and for
// all pairs the compact letter display marks the groups that do not differ
// at the adjusted p ≥ 1 − level; the letters follow the groups from the
// largest d' to the smallest.  A group at C = N (or C = 0) has an infinite
// d' and no standard error: its differences are infinite and their Wald
// statistic, interval and p undefined (NaN, never significant for the
// letters), while the likelihood-ratio test is still defined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <mafc/stats/Compare.h>
#include <mafc/stats/Multiplicity.h>

namespace mafc::stats {

enum class PairStatistic { Likelihood, Wald };  // --pair-test
// "likelihood", "wald" on every surface.
const Choice<PairStatistic>& PairStatisticChoice();

struct PairwiseOptions {
  double level = 0.95;  // of the intervals; the letters' threshold is 1 − level
  PairStatistic statistic = PairStatistic::Likelihood;
  Adjustment adjustment = Adjustment::Holm;
  std::optional<std::size_t> control;  // each group against this one; all pairs without
};

struct PairComparison {
  std::int64_t first, second;  // indices into the groups: d'first − d'second
  double difference;
  double se;
  double ciLower, ciUpper;
  double statistic;  // the signed likelihood root or Wald's z
  double pValue;
  double adjustedPValue;
};

struct PairwiseComparison {
  std::vector<PairComparison> pairs;  // (1, 2), (1, 3), ..., (2, 3), ...; or (i, control)
  std::vector<std::string> letters;   // one per group; empty against a control
};

// At least two groups, counts and K checked as CompareGroups does; a control
// that is not one of the groups is a BadInput error.
PairwiseComparison ComparePairs(const Task& task, KOption k, std::span<const GroupCounts> groups,
                                const PairwiseOptions& options = {});

}  // namespace mafc::stats
