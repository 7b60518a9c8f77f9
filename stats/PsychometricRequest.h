// A psychometric fit as every surface asks for it: the choices by their
// names in the choice tables (stats/Psychometric.h), the thresholds as lists
// of criteria, and the tests by name; turned into the fit's options in one
// place, so that the command line, Python and R read the same names, take
// the same defaults and give the same sentences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <mafc/stats/Psychometric.h>

namespace mafc::stats {

struct PsychometricRequest {
  std::string form = "power";    // DPrimeFormChoice
  std::string scale = "linear";  // StimulusScaleChoice
  std::string by = "group";      // UnitKeyChoice
  std::vector<std::string> separate;  // FitParameterChoice names
  double lapse = 0.0;
  bool estimateLapse = false;
  double lapseMax = 0.06;
  double level = 0.95;
  std::vector<double> thresholdDPrime;
  std::vector<double> thresholdPc;
  std::string thresholdTask = "mafc";
  std::optional<std::int64_t> thresholdK;  // 2 when left out for a task with K
  bool thresholdWithLapse = false;
  int bootstrap = 1000;
  std::int64_t seed = 1;
  bool testLapse = false;
  std::vector<std::string> testSeparate;  // FitParameterChoice names
};

// The options of the fit and the tests a request asks for (RequestedTests).
struct PsychometricPlan {
  PsychometricOptions options;
  bool testLapse = false;
  std::vector<FitParameter> testSeparate;
};

// An Error of kind BadInput with the choice table's sentence for a name that
// is none of its names, and CheckPsychometricOptions's for the values, so
// that a bad option is told before any data are read.
PsychometricPlan PlanPsychometric(const PsychometricRequest& request);

}  // namespace mafc::stats
