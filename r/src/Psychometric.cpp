// fit_psychometric(), its curves and mafc_link(): the psychometric fit on the
// d' scale and the GLM link (stats/Psychometric.h, stats/PsychometricLink.h),
// with the tables' columns from their descriptions (records/).  A library
// error comes back as list(error, kind) for the R side to raise.
#include <Rcpp.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Records.h"
#include "records/PsychometricRecord.h"
#include "stats/Estimate.h"
#include "stats/Proportion.h"
#include "stats/Psychometric.h"
#include "stats/PsychometricRequest.h"
#include "stats/PsychometricLink.h"
#include "stats/PsychometricThreshold.h"
#include "tasks/Task.h"

namespace {

namespace stats = mafc::stats;
namespace rec = mafc::records;

mafc::tasks::KOption KOf(double k) {
  if (ISNAN(k)) return std::nullopt;
  return static_cast<std::int64_t>(k);
}

using mafc_r::Failure;
using mafc_r::Frame;

}  // namespace

// [[Rcpp::export(name = ".fit_psychometric")]]
Rcpp::List FitPsychometric(Rcpp::NumericVector stimulus, Rcpp::NumericVector correct,
                           Rcpp::NumericVector trials, Rcpp::CharacterVector task,
                           Rcpp::NumericVector k, Rcpp::CharacterVector group, std::string form,
                           std::string scale, std::string by, Rcpp::CharacterVector separate,
                           double lapse, bool estimateLapse, double lapseMax, double level,
                           Rcpp::NumericVector thresholdDPrime, Rcpp::NumericVector thresholdPc,
                           std::string thresholdTask, double thresholdK, bool thresholdWithLapse,
                           int bootstrap, double seed, bool testLapse,
                           Rcpp::CharacterVector testSeparate) {
  try {
    const auto strings = [](const Rcpp::CharacterVector& names) {
      return std::vector<std::string>(names.begin(), names.end());
    };
    stats::PsychometricRequest request{
        .form = form, .scale = scale, .by = by, .separate = strings(separate), .lapse = lapse,
        .estimateLapse = estimateLapse, .lapseMax = lapseMax, .level = level,
        .thresholdDPrime = Rcpp::as<std::vector<double>>(thresholdDPrime),
        .thresholdPc = Rcpp::as<std::vector<double>>(thresholdPc), .thresholdTask = thresholdTask,
        .thresholdK = KOf(thresholdK), .thresholdWithLapse = thresholdWithLapse,
        .bootstrap = bootstrap, .seed = static_cast<std::int64_t>(seed), .testLapse = testLapse,
        .testSeparate = strings(testSeparate)};
    const stats::PsychometricPlan plan = stats::PlanPsychometric(request);
    const stats::PsychometricOptions& o = plan.options;

    const R_xlen_t n = stimulus.size();
    std::vector<stats::StimulusCounts> rows;
    std::vector<std::string> groups;
    std::map<std::string, std::size_t> index;
    Rcpp::NumericVector pcLower(n), pcUpper(n);
    for (R_xlen_t i = 0; i < n; ++i) {
      const std::string where = "row " + std::to_string(i + 1) + ": ";
      const mafc::tasks::Task& t = mafc::tasks::FindTask(std::string(task[i]));
      const double c = correct[i], m = trials[i];
      if (!std::isfinite(c) || c != std::floor(c) || !std::isfinite(m) || m != std::floor(m))
        throw mafc::Error(mafc::ErrorKind::BadInput, where + "correct and trials must be whole numbers.");
      const std::string name(group[i]);
      auto [it, added] = index.emplace(name, groups.size());
      if (added) groups.push_back(name);
      rows.push_back({stimulus[i], static_cast<std::int64_t>(c), static_cast<std::int64_t>(m), &t,
                      KOf(k[i]), it->second});
    }
    const stats::PsychometricFit fit = stats::FitPsychometric(rows, groups, o);
    const std::vector<stats::NamedTest> named = stats::RequestedTests(rows, groups, o, plan.testLapse, plan.testSeparate);
    const std::vector<stats::FittedRow> fitted = stats::FittedRows(fit, o, rows);
    for (R_xlen_t i = 0; i < n; ++i) {
      const stats::ProportionInterval ci = stats::ExactInterval(rows[i].correct, rows[i].trials, level);
      pcLower[i] = ci.lower;
      pcUpper[i] = ci.upper;
    }
    Rcpp::CharacterVector pNames, pUnits, tNames, tUnits, testNames, testNull, rowUnit;
    for (const auto& p : fit.parameters) {
      pNames.push_back(stats::FitParameterName(p.parameter));
      pUnits.push_back(p.unit);
    }
    Rcpp::NumericVector tPc;
    for (const auto& t : fit.thresholds) {
      const stats::ThresholdCriterion& c = o.thresholds[t.criterion];
      tNames.push_back(stats::psychometric::CriterionText(c));
      tUnits.push_back(t.unit);
      tPc.push_back(c.kind == stats::ThresholdCriterion::Kind::Pc ? c.value : NA_REAL);
    }
    std::vector<stats::LikelihoodRatioTest> testValues;
    for (const auto& t : named) {
      testNames.push_back(t.name);
      testNull.push_back(t.test.null);
      testValues.push_back(t.test);
    }
    for (std::size_t u : fit.rowUnit) rowUnit.push_back(fit.units[u]);
    Rcpp::CharacterVector units;
    Rcpp::NumericVector alpha, beta, lapses;
    for (std::size_t u = 0; u < fit.units.size(); ++u) {
      units.push_back(fit.units[u]);
      alpha.push_back(fit.unitValues[u].alpha);
      beta.push_back(fit.unitValues[u].beta);
      lapses.push_back(fit.unitValues[u].lapse);
    }
    Rcpp::List summary;
    for (const auto& f : rec::kPsychometricFitRecord.fields)
      summary[std::string(f.name)] = f.Number(fit);
    return Rcpp::List::create(
        Rcpp::Named("parameters") = Frame(rec::kFitParameterRecord, fit.parameters,
                                          Rcpp::List::create(Rcpp::Named("parameter") = pNames,
                                                             Rcpp::Named("unit") = pUnits)),
        Rcpp::Named("thresholds") = Frame(rec::kThresholdRecord, fit.thresholds,
                                          Rcpp::List::create(Rcpp::Named("criterion") = tNames,
                                                             Rcpp::Named("unit") = tUnits)),
        Rcpp::Named("threshold_pc") = tPc,
        Rcpp::Named("tests") = Frame(rec::kLikelihoodRatioRecord, testValues,
                                     Rcpp::List::create(Rcpp::Named("test") = testNames,
                                                        Rcpp::Named("null") = testNull)),
        Rcpp::Named("fitted") = Frame(rec::kFittedRowRecord, fitted,
                                      Rcpp::List::create(Rcpp::Named("unit") = rowUnit)),
        Rcpp::Named("pc_lower") = pcLower, Rcpp::Named("pc_upper") = pcUpper,
        Rcpp::Named("summary") = summary,
        Rcpp::Named("units") = Rcpp::DataFrame::create(Rcpp::Named("unit") = units,
                                                       Rcpp::Named("alpha") = alpha,
                                                       Rcpp::Named("beta") = beta,
                                                       Rcpp::Named("lapse") = lapses,
                                                       Rcpp::Named("stringsAsFactors") = false),
        Rcpp::Named("notes") = fit.notes);
  } catch (const mafc::Error& e) {
    return Failure(e);
  }
}

// The fitted Pc of a unit (alpha, beta, lapse) of a task and K at stimuli x
// on the fit's scale, lapse included.
// [[Rcpp::export(name = ".fit_curve")]]
Rcpp::List FitCurve(std::string task, double k, double alpha, double beta, double lapse,
                    std::string scale, Rcpp::NumericVector x) {
  try {
    stats::PsychometricOptions o;
    o.scale = stats::StimulusScaleChoice().Named(scale);
    stats::PsychometricFit fit{};
    fit.unitValues = {{alpha, beta, lapse}};
    const mafc::tasks::Task& t = mafc::tasks::FindTask(task);
    Rcpp::NumericVector pc(x.size());
    for (R_xlen_t i = 0; i < x.size(); ++i) pc[i] = stats::FittedAt(fit, o, 0, x[i], t, KOf(k)).pc;
    return Rcpp::List::create(Rcpp::Named("pc") = pc);
  } catch (const mafc::Error& e) {
    return Failure(e);
  }
}

// The link's μ (inside (0, 1)), 1 − μ and dμ/dη at η = ln d', and η at μ.
// [[Rcpp::export(name = ".link_inverse")]]
Rcpp::List LinkInverse(std::string task, double k, double lapse, Rcpp::NumericVector eta) {
  try {
    const mafc::tasks::Task& t = mafc::tasks::FindTask(task);
    Rcpp::NumericVector mu(eta.size()), err(eta.size()), slope(eta.size());
    for (R_xlen_t i = 0; i < eta.size(); ++i) {
      const stats::LinkValue v = stats::LinkInverse(t, KOf(k), lapse, eta[i]);
      mu[i] = stats::GlmMean(v);
      err[i] = v.errorRate;
      slope[i] = v.muEta;
    }
    return Rcpp::List::create(Rcpp::Named("mu") = mu, Rcpp::Named("error_rate") = err,
                              Rcpp::Named("mu_eta") = slope);
  } catch (const mafc::Error& e) {
    return Failure(e);
  }
}

// [[Rcpp::export(name = ".link_function")]]
Rcpp::List LinkFunction(std::string task, double k, double lapse, Rcpp::NumericVector mu) {
  try {
    const mafc::tasks::Task& t = mafc::tasks::FindTask(task);
    Rcpp::NumericVector eta(mu.size());
    for (R_xlen_t i = 0; i < mu.size(); ++i) eta[i] = stats::LinkFunction(t, KOf(k), lapse, mu[i]);
    return Rcpp::List::create(Rcpp::Named("eta") = eta);
  } catch (const mafc::Error& e) {
    return Failure(e);
  }
}
