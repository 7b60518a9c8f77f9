// Every result's description (records/Field.h), for the surfaces that list
// them all: the Python module's record types and stubs, and the tests that
// hold each surface against them.  A new result's description is added here.
#pragma once

#include <vector>

#include <mafc/records/CompareRecord.h>
#include <mafc/records/EstimateRecord.h>
#include <mafc/records/Field.h>
#include <mafc/records/PairRecord.h>
#include <mafc/records/PowerRecord.h>
#include <mafc/records/RescaleRecord.h>
#include <mafc/records/ReplicatedRecord.h>
#include <mafc/records/RatesRecord.h>
#include <mafc/records/RatingsRecord.h>
#include <mafc/records/SameDifferentRecord.h>
#include <mafc/records/TwoAcRecord.h>
#include <mafc/records/YesNoRecord.h>
#include <mafc/records/PsychometricRecord.h>

namespace mafc::records {

inline std::vector<RecordInfo> AllRecords() {
  // One line per result, in the order the Python module lists them.
  return {
      Info(kEstimateRecord),
      Info(kPowerRecord),
      Info(kSampleSizeRecord),
      Info(kComparisonRecord),
      Info(kRatesRecord),
      Info(kPairRecord),
      Info(kRescaleRecord),
      Info(kYesNoRecord),
      Info(kYesNoPowerRecord),
      Info(kYesNoSampleSizeRecord),
      Info(kSameDifferentRecord),
      Info(kSameDifferentPowerRecord),
      Info(kTwoAcRecord),
      Info(kTwoAcPowerRecord),
      Info(kRatingsThresholdRecord),
      Info(kRocPointRecord),
      Info(kRatingsFitRecord),
      Info(kRatingsRecord),
      Info(kReplicatedRecord),
      Info(kAssessorRecord),
      Info(kReplicatedPowerRecord),
      Info(kAssessorsRecord),
      Info(kFitParameterRecord),
      Info(kThresholdRecord),
      Info(kPsychometricFitRecord),
      Info(kLikelihoodRatioRecord),
      Info(kFittedRowRecord),
  };
}

}  // namespace mafc::records
