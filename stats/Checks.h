// The checks on everything a caller passes to the statistics, each failing
// with a BadInput error whose sentence names the value and what it must be.  The
// command line and the Python module show these sentences as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <mafc/errors/ShortestText.h>

#include <mafc/input/Counts.h>
#include <mafc/input/Reals.h>

namespace mafc::tasks {
class Task;
struct RatesModel;
}

namespace mafc::stats {

// Numbers of trials stop at 10^7: up to there the binomial tails (p-values,
// power) are within 1e−12 of their value (see stats/Binomial.h); beyond it
// Boost's evaluation loses digits.
inline constexpr std::int64_t kMaxTrialCount = 10'000'000;

// K of the default task (m-AFC): tasks::Task::CheckK, the one check of K.
void CheckK(std::int64_t k);
void CheckCounts(std::int64_t correct, std::int64_t trials);
void CheckTrials(std::int64_t trials);
void CheckLevel(double level);
void CheckAlpha(double alpha);
void CheckTargetPower(double target);
void CheckDPrime(double dprime);

// The grammar of numbers and counts is the input module's (input/Reals.h,
// input/Counts.h); the statistics read with it, under these names too.
using input::CountFromReal;
using input::CountText;
using input::kMaxCount;
using input::ParseCount;
using input::ParseReal;
using input::SplitWhole;
using input::WholeText;

// The shortest text that reads back as `value` ("0.95", "1e-05", "inf"):
// the one writer of numbers in sentences.
using mafc::ShortestText;

}  // namespace mafc::stats
