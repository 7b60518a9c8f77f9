#include "stats/Pairwise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>

#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

const Choice<PairStatistic>& PairStatisticChoice() {
  static const Choice<PairStatistic> choice(
      "pair test", {{"likelihood", PairStatistic::Likelihood, "the likelihood-ratio test of the pair"},
                    {"wald", PairStatistic::Wald, "the Wald test of the difference"}});
  return choice;
}

PairwiseComparison ComparePairs(const Task& task, KOption k, std::span<const GroupCounts> groups,
                                const PairwiseOptions& options) {
  CheckLevel(options.level);
  if (groups.size() < 2) {
    throw Error(ErrorKind::BadInput, "A comparison needs at least two groups; got " +
                     std::to_string(groups.size()) + ".",
                "groups_too_few", {{"groups", std::to_string(groups.size())}});
  }
  if (options.control && *options.control >= groups.size()) {
    throw Error(ErrorKind::BadInput, "The control is group " + std::to_string(*options.control + 1) +
                     " of " + std::to_string(groups.size()) + ", which is not one of them.",
                "control_outside",
                {{"control", std::to_string(*options.control + 1)}, {"groups", std::to_string(groups.size())}});
  }
  // Every group's own estimate (its counts and K checked by the comparison of all).
  const GroupComparison all = CompareGroups(task, k, groups);
  std::vector<Estimate> own;
  for (const GroupCounts& g : groups) {
    own.push_back(EstimateFromCounts(g.task ? *g.task : task, g.task ? g.k : k, g.correct, g.trials));
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  if (options.control) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (i != *options.control) pairs.emplace_back(i, *options.control);
    }
  } else {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      for (std::size_t j = i + 1; j < groups.size(); ++j) pairs.emplace_back(i, j);
    }
  }
  const boost::math::normal_distribution<double, BoostPolicy> normal;
  const double z = quantile(complement(normal, (1.0 - options.level) / 2.0));
  const boost::math::chi_squared_distribution<double, BoostPolicy> oneDf(1.0);
  PairwiseComparison result;
  std::vector<double> pValues;
  for (const auto& [i, j] : pairs) {
    PairComparison c{static_cast<std::int64_t>(i), static_cast<std::int64_t>(j), 0, 0, 0, 0, 0, 0, 0};
    // The groups' d' in the parameter space, as the comparison of all has
    // them; two infinite d' on one side have no difference (NaN).
    c.difference = all.groupDPrimes[i] - all.groupDPrimes[j];
    c.se = std::hypot(own[i].se, own[j].se);
    const bool defined = std::isfinite(c.difference) && std::isfinite(c.se) && c.se > 0.0;
    c.ciLower = defined ? c.difference - z * c.se : kNaN;
    c.ciUpper = defined ? c.difference + z * c.se : kNaN;
    if (options.statistic == PairStatistic::Wald) {
      c.statistic = defined ? c.difference / c.se : kNaN;
      c.pValue = defined ? std::fmin(1.0, 2.0 * NormalAbove(std::fabs(c.statistic))) : kNaN;
    } else {
      const GroupCounts two[] = {groups[i], groups[j]};
      const GroupComparison pair = CompareGroups(task, k, two);
      const double root = std::sqrt(pair.statistic);
      c.statistic = all.groupDPrimes[i] < all.groupDPrimes[j] ? -root : root;
      c.pValue = cdf(complement(oneDf, pair.statistic));
    }
    pValues.push_back(c.pValue);
    result.pairs.push_back(c);
  }
  const std::vector<double> adjusted = AdjustPValues(pValues, options.adjustment);
  for (std::size_t p = 0; p < adjusted.size(); ++p) result.pairs[p].adjustedPValue = adjusted[p];
  if (!options.control) {
    // Letters over the groups from the largest d' to the smallest.
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return all.groupDPrimes[a] > all.groupDPrimes[b];
    });
    std::vector<std::size_t> rank(groups.size());
    for (std::size_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
    std::vector<std::pair<std::size_t, std::size_t>> differ;
    for (const PairComparison& c : result.pairs) {
      if (c.adjustedPValue < 1.0 - options.level) {
        differ.emplace_back(rank[static_cast<std::size_t>(c.first)],
                            rank[static_cast<std::size_t>(c.second)]);
      }
    }
    const std::vector<std::string> sorted = CompactLetters(groups.size(), differ);
    result.letters.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) result.letters[g] = sorted[rank[g]];
  }
  return result;
}

}  // namespace mafc::stats
