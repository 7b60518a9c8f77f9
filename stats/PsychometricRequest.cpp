#include "stats/PsychometricRequest.h"

#include "stats/PsychometricThreshold.h"
#include "tasks/Task.h"

namespace mafc::stats {

PsychometricPlan PlanPsychometric(const PsychometricRequest& request) {
  PsychometricPlan plan;
  PsychometricOptions& o = plan.options;
  o.form = DPrimeFormChoice().Named(request.form);
  o.scale = StimulusScaleChoice().Named(request.scale);
  o.unitKey = UnitKeyChoice().Named(request.by);
  for (const std::string& name : request.separate) {
    switch (FitParameterChoice().Named(name)) {
      case FitParameter::Alpha: o.separateAlpha = true; break;
      case FitParameter::Beta: o.separateBeta = true; break;
      case FitParameter::Lapse: o.separateLapse = true; break;
    }
  }
  o.lapse = request.lapse;
  o.estimateLapse = request.estimateLapse;
  o.lapseMax = request.lapseMax;
  o.level = request.level;
  for (double d : request.thresholdDPrime) {
    ThresholdCriterion c;
    c.value = d;
    o.thresholds.push_back(c);
  }
  if (!request.thresholdPc.empty()) {
    const Task& task = tasks::FindTask(request.thresholdTask);
    for (double p : request.thresholdPc) {
      ThresholdCriterion c;
      c.kind = ThresholdCriterion::Kind::Pc;
      c.value = p;
      c.task = &task;
      if (task.TakesK()) c.k = request.thresholdK.value_or(2);
      c.withLapse = request.thresholdWithLapse;
      o.thresholds.push_back(c);
    }
  }
  o.bootstrapDraws = request.bootstrap;
  o.seed = request.seed;
  plan.testLapse = request.testLapse;
  for (const std::string& name : request.testSeparate)
    plan.testSeparate.push_back(FitParameterChoice().Named(name));
  CheckPsychometricOptions(o);
  return plan;
}

}  // namespace mafc::stats
