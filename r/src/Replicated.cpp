// replicated(), assessors(), replicated_power() and assessors_for_power():
// replicated tests across assessors (stats/Replicated.h,
// stats/ReplicatedPower.h), their columns from the descriptions
// (records/ReplicatedRecord.h).  Counts arrive as doubles and are read with
// the statistics' count reader, so a bad count gets `mafc replicated`'s
// sentence.
#include <Rcpp.h>

#include <optional>
#include <string>
#include <vector>

#include "Elementwise.h"
#include "Records.h"
#include "Tasks.h"
#include "records/ReplicatedRecord.h"
#include "stats/Checks.h"
#include "stats/Replicated.h"
#include "stats/ReplicatedPower.h"

namespace {

namespace stats = mafc::stats;
using mafc_r::NamedColumns;

Rcpp::List ListOf(const NamedColumns& columns) {
  Rcpp::List list;
  for (const auto& [name, column] : columns) list.push_back(column, name);
  return list;
}

// The task, K and test of a call, read once: the same for every element.
struct Request {
  const mafc::tasks::Task* task;
  mafc_r::KOption k;
  stats::TestOptions test;
};

Request RequestOf(const std::string& task, double k, bool kGiven, const std::string& test,
                  Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                  Rcpp::Nullable<Rcpp::NumericVector> pd0) {
  const mafc_r::Task& t = mafc_r::FindTask(task);
  Request r{&t.Library(), std::nullopt, {}};
  if (!t.ElementK(kGiven, k, r.k)) throw mafc::Error(mafc::ErrorKind::BadInput, "K is NA.");
  r.k = t.CheckedK(r.k);
  r.test.kind = stats::TestKindNamed(test);
  const auto one = [](Rcpp::Nullable<Rcpp::NumericVector> v) -> std::optional<double> {
    if (v.isNull()) return std::nullopt;
    return Rcpp::NumericVector(v.get())[0];
  };
  r.test.null = stats::NullFrom(one(dprime0), one(pd0));
  return r;
}

stats::ReplicatedModel ModelNamed(const std::string& model) {
  return stats::ReplicatedModelChoice().Named(model);
}

}  // namespace

// One panel: one row, or the failure for the R side to raise.
// [[Rcpp::export(name = ".replicated")]]
Rcpp::List Replicated(Rcpp::NumericVector correct, Rcpp::NumericVector trials, double k,
                      bool kGiven, std::string task, std::string model, double level,
                      Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                      Rcpp::Nullable<Rcpp::NumericVector> pd0, std::string test,
                      bool noOverdispersion) {
  mafc_r::Failures failures(false);
  mafc_r::RecordColumns<stats::ReplicatedEstimate> columns(mafc::records::kReplicatedRecord, 1, 1);
  mafc_r::ForEachElement(1, failures, [&](R_xlen_t) {
    const Request r = RequestOf(task, k, kGiven, test, dprime0, pd0);
    stats::ReplicatedOptions options;
    options.model = ModelNamed(model);
    options.level = level;
    options.test = r.test;
    options.noOverdispersion = noOverdispersion;
    const R_xlen_t n = mafc_r::RecycledLength({correct.size(), trials.size()});
    std::vector<stats::AssessorCounts> panel;
    for (R_xlen_t i = 0; i < n; ++i) {
      panel.push_back({stats::CountFromReal(mafc_r::At(correct, i), "the number of correct answers"),
                       stats::CountFromReal(mafc_r::At(trials, i), "the number of trials")});
    }
    columns.Set(0, stats::EstimateReplicated(*r.task, r.k, panel, options));
  });
  return failures.Result(ListOf(columns.Named()));
}

// Each assessor's proportion and exact interval, recycled.
// [[Rcpp::export(name = ".assessors")]]
Rcpp::List Assessors(Rcpp::NumericVector correct, Rcpp::NumericVector trials, double level,
                     bool keepGoing) {
  const R_xlen_t n = mafc_r::RecycledLength({correct.size(), trials.size()});
  mafc_r::Failures failures(keepGoing);
  Rcpp::NumericVector c(n, NA_REAL), t(n, NA_REAL);
  mafc_r::RecordColumns<stats::AssessorProportion> columns(mafc::records::kAssessorRecord, n, 2);
  mafc_r::ForEachElement(n, failures, [&](R_xlen_t i) {
    c[i] = mafc_r::At(correct, i);
    t[i] = mafc_r::At(trials, i);
    if (ISNAN(c[i]) || ISNAN(t[i])) return;
    const stats::AssessorCounts a{stats::CountFromReal(c[i], "the number of correct answers"),
                                  stats::CountFromReal(t[i], "the number of trials")};
    stats::CheckCounts(a.correct, a.trials);
    columns.Set(i, stats::ProportionOfAssessor(a, level));
  });
  NamedColumns rows{{"correct", c}, {"trials", t}};
  const NamedColumns results = columns.Named();
  rows.insert(rows.end(), results.begin(), results.end());
  return failures.Result(ListOf(rows));
}

// The power of designs, or the assessors for a power: the truth (d', or Pd
// when `byPd`), gamma, the design and the target recycled, one row each.
// [[Rcpp::export(name = ".replicated_power")]]
Rcpp::List ReplicatedPower(Rcpp::NumericVector truth, bool byPd, Rcpp::NumericVector gamma,
                           Rcpp::NumericVector assessors, Rcpp::NumericVector replications,
                           Rcpp::NumericVector target, bool search, double k, bool kGiven,
                           std::string task, std::string model, double alpha,
                           Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                           Rcpp::Nullable<Rcpp::NumericVector> pd0, std::string test,
                           double draws, double seed, bool keepGoing) {
  const R_xlen_t n = search ? mafc_r::RecycledLength({truth.size(), gamma.size(),
                                                      replications.size(), target.size()})
                            : mafc_r::RecycledLength({truth.size(), gamma.size(),
                                                      assessors.size(), replications.size()});
  mafc_r::Failures failures(keepGoing);
  mafc_r::RecordColumns<stats::ReplicatedPowerResult> power(mafc::records::kReplicatedPowerRecord,
                                                             search ? 0 : n, 1);
  mafc_r::RecordColumns<stats::AssessorsResult> sizes(mafc::records::kAssessorsRecord,
                                                      search ? n : 0, 1);
  std::optional<Request> r;
  stats::ReplicatedPowerOptions options;
  // Ctrl-C (R's interrupt) between simulated panels and search steps.
  const stats::StopRequested interrupt = [] {
    Rcpp::checkUserInterrupt();
    return false;
  };
  mafc_r::ForEachElement(n, failures, [&](R_xlen_t i) {
    if (!r) {
      r = RequestOf(task, k, kGiven, test, dprime0, pd0);
      options.model = ModelNamed(model);
      options.alpha = alpha;
      options.test = r->test;
      options.draws = stats::CountFromReal(draws, "the number of simulated panels");
      options.seed = stats::CountFromReal(seed, "the seed");
    }
    const double value = mafc_r::At(truth, i), g = mafc_r::At(gamma, i);
    const double given = mafc_r::At(replications, i);
    if (ISNAN(value) || ISNAN(g) || ISNAN(given)) return;
    const stats::NullValue mean{byPd ? stats::NullValue::Scale::Pd : stats::NullValue::Scale::DPrime,
                                value};
    const std::int64_t reps = stats::CountFromReal(given, "the number of replications");
    if (search) {
      const double goal = mafc_r::At(target, i);
      if (ISNAN(goal)) return;
      sizes.Set(i, stats::AssessorsForPower(*r->task, r->k, mean, g, reps, goal, options, interrupt));
    } else {
      const double j = mafc_r::At(assessors, i);
      if (ISNAN(j)) return;
      power.Set(i, stats::ReplicatedPower(*r->task, r->k, mean, g,
                                          stats::CountFromReal(j, "the number of assessors"), reps,
                                          options, interrupt));
    }
  });
  return failures.Result(ListOf(search ? sizes.Named() : power.Named()));
}
