#include "stats/Checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "precise/Precise.h"
#include "errors/Echo.h"
#include "stats/Estimate.h"
#include "tasks/Rates.h"
#include "tasks/Task.h"

namespace mafc::stats {
namespace {

// Probabilities that must lie strictly inside (0, 1).
void CheckOpenUnit(double value, const char* what) {
  if (!(value > 0.0 && value < 1.0)) {
    throw Error(ErrorKind::BadInput, std::string(what) + " " + ShortestText(value) +
                     " is not strictly between 0 and 1.",
                "level_outside", {{"what", what}, {"value", ShortestText(value)}});
  }
}

}  // namespace

void CheckK(std::int64_t k) { tasks::DefaultTask().CheckK(k); }

void CheckTrials(std::int64_t trials) {
  if (trials < 1) {
    throw Error(ErrorKind::BadInput, "The number of trials is " + std::to_string(trials) +
                     "; it must be at least 1.",
                "trials_below", {{"trials", std::to_string(trials)}});
  }
  if (trials > kMaxTrialCount) {
    throw Error(ErrorKind::BadInput, "The number of trials " + std::to_string(trials) +
                     " is above 10^7 = " + std::to_string(kMaxTrialCount) +
                     ", the largest number of trials handled.",
                "trials_above", {{"trials", std::to_string(trials)}, {"max", std::to_string(kMaxTrialCount)}});
  }
}

void CheckCounts(std::int64_t correct, std::int64_t trials) {
  CheckTrials(trials);
  if (correct < 0) {
    throw Error(ErrorKind::BadInput, "The number of correct answers is " + std::to_string(correct) +
                     "; it cannot be negative.",
                "correct_negative", {{"correct", std::to_string(correct)}});
  }
  if (correct > trials) {
    throw Error(ErrorKind::BadInput, std::to_string(correct) + " correct answers out of " +
                     std::to_string(trials) +
                     " trials: the number correct cannot exceed the number of trials.",
                "correct_above_trials",
                {{"correct", std::to_string(correct)}, {"trials", std::to_string(trials)}});
  }
}

void CheckLevel(double level) { CheckOpenUnit(level, "The confidence level"); }

void CheckAlpha(double alpha) { CheckOpenUnit(alpha, "The significance level alpha"); }

void CheckTargetPower(double target) { CheckOpenUnit(target, "The target power"); }

void CheckDPrime(double dprime) {
  if (std::isnan(dprime)) throw Error(ErrorKind::BadInput, "d' is not a number.", "dprime_not_number");
}

}  // namespace mafc::stats
