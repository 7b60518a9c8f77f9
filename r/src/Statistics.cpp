// estimate(), power(), trials_for_power() and compare(): the statistics on
// counts for every task, with the difference and similarity tests, one row
// per element of the recycled arguments and the command line's columns.
// Counts arrive as doubles (R's integers stop at 2^31 − 1, counts go to
// 2^53) and are read with the statistics' own count reader, so a fraction or
// a negative count gets the sentence `mafc estimate` gives for the same cell.
#include <Rcpp.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "Elementwise.h"
#include "Records.h"
#include "Tasks.h"
#include "stats/Checks.h"
#include "errors/Echo.h"
#include "stats/Compare.h"
#include "records/CompareRecord.h"
#include "records/EstimateRecord.h"
#include "records/PairRecord.h"
#include "records/PowerRecord.h"
#include "records/RescaleRecord.h"
#include "stats/Pairwise.h"
#include "stats/Rescale.h"
#include "stats/Estimate.h"
#include "input/Counts.h"
#include "input/Reals.h"

namespace {

namespace stats = mafc::stats;
using mafc_r::KOption;
using mafc_r::Task;

stats::IntervalMethod IntervalNamed(const std::string& ci) {
  return stats::IntervalChoice().Named(ci);
}

stats::Correction CorrectionNamed(const std::string& correction) {
  return stats::CorrectionChoice().Named(correction);
}

// Columns filled with NA, the value of a row that is missing or refused.
Rcpp::NumericVector Column(R_xlen_t n) { return Rcpp::NumericVector(n, NA_REAL); }

bool AnyMissing(std::initializer_list<double> values) {
  for (double v : values) {
    if (ISNAN(v)) return true;
  }
  return false;
}

// The test of one call: its kind and statistic once, and its null per
// element, from d'0 or Pd0 (recycled; R's NULL when not given, and then the
// test against guessing).  Giving both is refused by the statistics' own
// sentence, element by element.
class TestColumn {
 public:
  TestColumn(const std::string& kind, const std::string& statistic,
             Rcpp::Nullable<Rcpp::NumericVector> dprime0, Rcpp::Nullable<Rcpp::NumericVector> pd0)
      : dprime0_(Values(dprime0)), pd0_(Values(pd0)) {
    test_.kind = stats::TestKindNamed(kind);
    test_.statistic = stats::TestStatisticNamed(statistic);
  }

  // The lengths the nulls add to the recycling: 1 for one not given.
  R_xlen_t DPrimeSize() const { return dprime0_ ? dprime0_->size() : 1; }
  R_xlen_t PdSize() const { return pd0_ ? pd0_->size() : 1; }

  // The test of element i; nullopt when its null is NA.
  std::optional<stats::TestOptions> operator[](R_xlen_t i) const {
    const std::optional<double> d = Element(dprime0_, i), p = Element(pd0_, i);
    if ((d && ISNAN(*d)) || (p && ISNAN(*p))) return std::nullopt;
    stats::TestOptions test = test_;
    test.null = stats::NullFrom(d, p);
    return test;
  }

 private:
  static std::optional<Rcpp::NumericVector> Values(Rcpp::Nullable<Rcpp::NumericVector> v) {
    if (v.isNull()) return std::nullopt;
    return Rcpp::NumericVector(v.get());
  }
  static std::optional<double> Element(const std::optional<Rcpp::NumericVector>& v, R_xlen_t i) {
    if (!v) return std::nullopt;
    return mafc_r::At(*v, i);
  }

  std::optional<Rcpp::NumericVector> dprime0_, pd0_;
  stats::TestOptions test_;
};

using mafc_r::NamedColumns;
using mafc::records::kComparisonRecord;
using mafc::records::kEstimateRecord;
using mafc::records::kPowerRecord;
using mafc::records::kSampleSizeRecord;

using mafc_r::ListOf;

// The estimate's columns after K and the counts, which are echoed.
using EstimateColumns = mafc_r::RecordColumns<stats::Estimate>;
EstimateColumns EstimateColumnsOf(R_xlen_t n) { return EstimateColumns(kEstimateRecord, n, 3); }

// compare() shows the estimate's fields of a comparison, as `mafc compare` does.
NamedColumns ComparedColumns(const EstimateColumns& columns) {
  return columns.Named([](const auto& f) { return mafc::records::Compared(f.name); });
}

// A sample-size search asks between its steps; R's interrupt ends it.
bool StopOnInterrupt() {
  Rcpp::checkUserInterrupt();
  return false;
}

// The walk estimate(), power() and trials_for_power() share: three numbers
// per element (counts, d', a level, alpha, a target), recycled with K, the
// task and the null.  Each is echoed as given, also in a row that is refused
// or NA; an element with NA in any of them stays NA, and the others go to
// body(i, task, K, test, first, second, third), which writes the results.
class RowWalk {
 public:
  RowWalk(std::array<Rcpp::NumericVector, 3> inputs, Rcpp::NumericVector k, bool kGiven,
          Rcpp::CharacterVector task, const TestColumn& tests, bool keepGoing)
      : inputs_(inputs), k_(k), kGiven_(kGiven), tasks_(task), tests_(tests),
        n_(mafc_r::RecycledLength({inputs[0].size(), inputs[1].size(), inputs[2].size(),
                                   k.size(), tasks_.size(), tests.DPrimeSize(),
                                   tests.PdSize()})),
        taskOut_(n_, NA_STRING), kOut_(Column(n_)),
        echoed_{Column(n_), Column(n_), Column(n_)}, failures_(keepGoing) {}

  R_xlen_t size() const { return n_; }

  template <class Body>
  void Run(Body body) {
    mafc_r::ForEachElement(n_, failures_, [&](R_xlen_t i) {
      taskOut_[i] = tasks_.Name(i);
      kOut_[i] = mafc_r::At(k_, i);
      for (std::size_t j = 0; j < echoed_.size(); ++j) echoed_[j][i] = mafc_r::At(inputs_[j], i);
      if (AnyMissing({echoed_[0][i], echoed_[1][i], echoed_[2][i]}) || tasks_.IsNA(i)) return;
      const Task& t = tasks_[i];
      KOption kk;
      const std::optional<stats::TestOptions> test = tests_[i];
      if (!t.ElementK(kGiven_, kOut_[i], kk) || !test) return;
      body(i, t, kk, *test, echoed_[0][i], echoed_[1][i], echoed_[2][i]);
    });
  }

  // The input as given, for its column.
  Rcpp::NumericVector Echoed(std::size_t j) const { return echoed_[j]; }

  // The rows: the task and K, then `columns` in their order.
  Rcpp::List Result(const NamedColumns& columns) const {
    NamedColumns all{{"task", taskOut_}, {"k", kOut_}};
    all.insert(all.end(), columns.begin(), columns.end());
    return failures_.Result(ListOf(all));
  }

 private:
  std::array<Rcpp::NumericVector, 3> inputs_;
  Rcpp::NumericVector k_;
  bool kGiven_;
  mafc_r::TaskColumn tasks_;
  const TestColumn& tests_;
  R_xlen_t n_;
  Rcpp::CharacterVector taskOut_;
  Rcpp::NumericVector kOut_;
  std::array<Rcpp::NumericVector, 3> echoed_;
  mafc_r::Failures failures_;
};

}  // namespace

// [[Rcpp::export(name = ".estimate")]]
Rcpp::List Estimate(Rcpp::NumericVector correct, Rcpp::NumericVector trials,
                    Rcpp::NumericVector level, Rcpp::NumericVector k, bool kGiven,
                    Rcpp::CharacterVector task, Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                    Rcpp::Nullable<Rcpp::NumericVector> pd0, std::string ci,
                    std::string correction, std::string test, std::string statistic,
                    bool keepGoing) {
  stats::EstimateOptions options;
  options.interval = IntervalNamed(ci);
  options.correction = CorrectionNamed(correction);
  const TestColumn tests(test, statistic, dprime0, pd0);
  RowWalk walk({correct, trials, level}, k, kGiven, task, tests, keepGoing);
  EstimateColumns columns = EstimateColumnsOf(walk.size());
  walk.Run([&](R_xlen_t i, const Task& t, KOption kk, const stats::TestOptions& testOptions,
               double c, double N, double lvl) {
    options.level = lvl;
    options.test = testOptions;
    columns.Set(i, t.Estimate(kk, mafc::input::CountFromReal(c, "the number of correct answers"),
                              mafc::input::CountFromReal(N, "the number of trials"), options));
  });
  NamedColumns rows{{"correct", walk.Echoed(0)}, {"trials", walk.Echoed(1)}};
  const NamedColumns estimates = columns.Named();
  rows.insert(rows.end(), estimates.begin(), estimates.end());
  return walk.Result(rows);
}

// [[Rcpp::export(name = ".power")]]
Rcpp::List Power(Rcpp::NumericVector dprime, Rcpp::NumericVector trials,
                 Rcpp::NumericVector alpha, Rcpp::NumericVector k, bool kGiven,
                 Rcpp::CharacterVector task, Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                 Rcpp::Nullable<Rcpp::NumericVector> pd0, std::string test,
                 std::string statistic, bool keepGoing) {
  const TestColumn tests(test, "exact", dprime0, pd0);
  const stats::PowerStatistic convention = stats::PowerStatisticChoice().Named(statistic);
  RowWalk walk({dprime, trials, alpha}, k, kGiven, task, tests, keepGoing);
  // K, d', the trials and alpha are echoed.
  mafc_r::RecordColumns<stats::PowerResult> columns(kPowerRecord, walk.size(), 4);
  walk.Run([&](R_xlen_t i, const Task& t, KOption kk, const stats::TestOptions& testOptions,
               double d, double N, double a) {
    columns.Set(i, t.Power(kk, d, mafc::input::CountFromReal(N, "the number of trials"), a, testOptions,
                           convention));
  });
  NamedColumns rows{{"dprime", walk.Echoed(0)}, {"trials", walk.Echoed(1)}, {"alpha", walk.Echoed(2)}};
  const NamedColumns results = columns.Named();
  rows.insert(rows.end(), results.begin(), results.end());
  return walk.Result(rows);
}

// [[Rcpp::export(name = ".trials_for_power")]]
Rcpp::List TrialsForPower(Rcpp::NumericVector dprime, Rcpp::NumericVector target,
                          Rcpp::NumericVector alpha, Rcpp::NumericVector k, bool kGiven,
                          Rcpp::CharacterVector task,
                          Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                          Rcpp::Nullable<Rcpp::NumericVector> pd0, std::string test,
                          std::string statistic, bool keepGoing) {
  const TestColumn tests(test, "exact", dprime0, pd0);
  const stats::PowerStatistic convention = stats::PowerStatisticChoice().Named(statistic);
  RowWalk walk({dprime, target, alpha}, k, kGiven, task, tests, keepGoing);
  // K, d', alpha and the target are echoed.
  mafc_r::RecordColumns<stats::SampleSizeResult> columns(kSampleSizeRecord, walk.size(), 4);
  walk.Run([&](R_xlen_t i, const Task& t, KOption kk, const stats::TestOptions& testOptions,
               double d, double goal, double a) {
    columns.Set(i, t.TrialsForPower(kk, d, goal, a, testOptions, StopOnInterrupt, convention));
  });
  NamedColumns rows{{"dprime", walk.Echoed(0)}, {"alpha", walk.Echoed(2)},
                    {"target_power", walk.Echoed(1)}};
  const NamedColumns results = columns.Named();
  rows.insert(rows.end(), results.begin(), results.end());
  return walk.Result(rows);
}

// Each group's estimate (a refused group gets the sentence "Group NAME: ..."
// the comparison itself would give), then, when every group has counts, the
// likelihood-ratio test and the pooled counts' estimate.  A failure of the
// comparison as a whole (too few groups, too many trials together) is
// returned as `comparison_error` for the R side to raise whatever `errors`.
// [[Rcpp::export(name = ".compare")]]
Rcpp::List Compare(Rcpp::NumericVector correct, Rcpp::NumericVector trials,
                   Rcpp::CharacterVector group, Rcpp::NumericVector ks, bool kGiven,
                   Rcpp::CharacterVector tasks,
                   double level, Rcpp::Nullable<Rcpp::NumericVector> dprime0,
                   Rcpp::Nullable<Rcpp::NumericVector> pd0, std::string ci, std::string test,
                   std::string statistic, bool keepGoing) {
  const TestColumn tests(test, statistic, dprime0, pd0);
  // One task and K for all groups, or a task (and K) per group, recycled
  // with the counts: the groups are then compared across tasks.
  const bool perGroup = tasks.size() > 1 || ks.size() > 1;
  const R_xlen_t n = perGroup ? mafc_r::RecycledLength({correct.size(), trials.size(),
                                                       group.size(), tasks.size(), ks.size()})
                              : mafc_r::RecycledLength({correct.size(), trials.size(), group.size()});
  const Rcpp::String task = tasks[0];
  const double k = ks[0];
  Rcpp::CharacterVector taskOut(perGroup ? n : 0);
  Rcpp::NumericVector kOut(perGroup ? n : 0);
  Rcpp::CharacterVector groupOut(n);
  Rcpp::NumericVector correctOut = Column(n), trialsOut = Column(n);
  EstimateColumns columns = EstimateColumnsOf(n);
  std::vector<stats::GroupCounts> counts;
  stats::EstimateOptions options;
  options.level = level;
  options.interval = IntervalNamed(ci);
  // The task, K, level and null are the same for every group: NA in any of
  // them leaves every row NA, and a refused one is the comparison's error.
  const Task* t = nullptr;
  KOption kk;
  bool settled = false;
  std::string comparisonError;
  try {
    const std::optional<stats::TestOptions> testOptions = tests[0];
    if (task.get_sexp() != NA_STRING) t = &mafc_r::FindTask(task.get_cstring());
    // Across tasks each group's task and K are read with its row.
    settled = t != nullptr && (perGroup || t->ElementK(kGiven, k, kk)) && testOptions &&
              !ISNAN(level);
    if (settled) {
      if (!perGroup) kk = t->CheckedK(kk);
      stats::CheckLevel(level);
      stats::CheckNull(testOptions->null);
      options.test = *testOptions;
    }
  } catch (const std::exception& e) {
    comparisonError = e.what();
    settled = false;
  }
  mafc_r::Failures failures(keepGoing);
  mafc_r::ForEachElement(n, failures, [&](R_xlen_t i) {
    groupOut[i] = mafc_r::At(group, i);
    correctOut[i] = mafc_r::At(correct, i);
    trialsOut[i] = mafc_r::At(trials, i);
    if (perGroup) {
      taskOut[i] = mafc_r::At(tasks, i);
      kOut[i] = mafc_r::At(ks, i);
    }
    if (AnyMissing({correctOut[i], trialsOut[i]}) || !settled) return;
    const std::string name = groupOut[i] == NA_STRING ? "NA" : std::string(groupOut[i]);
    try {
      const mafc_r::Task* own = t;
      KOption ownK = kk;
      if (perGroup) {
        if (taskOut[i] == NA_STRING) return;
        own = &mafc_r::FindTask(std::string(taskOut[i]));
        if (!own->ElementK(kGiven, kOut[i], ownK)) return;
        ownK = own->CheckedK(ownK);
      }
      stats::GroupCounts g{
          name, mafc::input::CountFromReal(correctOut[i], "the number of correct answers"),
          mafc::input::CountFromReal(trialsOut[i], "the number of trials")};
      if (perGroup) {
        g.task = &own->Library();
        g.k = ownK;
      }
      columns.Set(i, own->Estimate(ownK, g.correct, g.trials, options));
      counts.push_back(g);
    } catch (const mafc::Error& e) {
      throw e.Prefixed("Group " + mafc::Echo(name) + ": ");
    }
  });
  NamedColumns rows{{"group", groupOut}};
  if (perGroup) {
    rows.push_back({"task", taskOut});
    rows.push_back({"k", kOut});
  }
  rows.push_back({"correct", correctOut});
  rows.push_back({"trials", trialsOut});
  const NamedColumns estimates = ComparedColumns(columns);
  rows.insert(rows.end(), estimates.begin(), estimates.end());

  // The pooled counts' row and the test, NA unless every group has counts.
  EstimateColumns common = EstimateColumnsOf(1);
  mafc_r::RecordColumns<stats::GroupComparison> sameD(kComparisonRecord, 1, 0);
  double pooledCorrect = NA_REAL, pooledTrials = NA_REAL;
  if (settled && static_cast<R_xlen_t>(counts.size()) == n) {
    const mafc_r::InterruptHook interrupt;
    try {
      // Across tasks the groups carry their own task and K; the first
      // group's stand for the comparison's.
      const stats::GroupComparison c =
          perGroup ? stats::CompareGroups(counts.front().task ? *counts.front().task
                                                               : t->Library(),
                                          counts.front().k, counts, options)
                   : t->Compare(kk, counts, options);
      common.Set(0, c.common);
      pooledCorrect = static_cast<double>(c.common.correct);
      pooledTrials = static_cast<double>(c.common.trials);
      sameD.Set(0, c);
    } catch (const std::exception& e) {
      comparisonError = e.what();
    }
  }
  const Rcpp::CharacterVector allName = Rcpp::CharacterVector::create("all");
  const Rcpp::NumericVector allCorrect(1, pooledCorrect), allTrials(1, pooledTrials);
  NamedColumns all{{"group", allName}};
  if (perGroup) {
    all.push_back({"task", Rcpp::CharacterVector::create(NA_STRING)});
    all.push_back({"k", Rcpp::NumericVector(1, NA_REAL)});
  }
  all.push_back({"correct", allCorrect});
  all.push_back({"trials", allTrials});
  const NamedColumns commonEstimate = ComparedColumns(common);
  all.insert(all.end(), commonEstimate.begin(), commonEstimate.end());
  return failures.Result(Rcpp::List::create(
      Rcpp::Named("groups") = ListOf(rows), Rcpp::Named("common") = ListOf(all),
      Rcpp::Named("test") = ListOf(sameD.Named()),
      Rcpp::Named("comparison_error") = comparisonError));
}

// The groups compared in pairs: one task and K for all, or recycled per
// group.  The rows name the pair's groups; `letters` is empty against a
// control.  A refused group is the call's error, "Group NAME: ...".
// [[Rcpp::export(name = ".compare_pairs")]]
Rcpp::List ComparePairs(Rcpp::NumericVector correct, Rcpp::NumericVector trials,
                        Rcpp::CharacterVector group, Rcpp::NumericVector ks, bool kGiven,
                        Rcpp::CharacterVector tasks, double level, std::string control,
                        std::string adjust, std::string test) {
  const R_xlen_t n = mafc_r::RecycledLength({correct.size(), trials.size(), group.size(),
                                            tasks.size(), ks.size()});
  mafc_r::Failures failures(false);
  std::vector<stats::GroupCounts> counts;
  std::vector<std::string> names;
  stats::PairwiseComparison r;
  mafc_r::ForEachElement(1, failures, [&](R_xlen_t) {
    stats::PairwiseOptions options;
    options.level = level;
    options.adjustment = stats::AdjustmentChoice().Named(adjust);
    options.statistic = stats::PairStatisticChoice().Named(test);
    for (R_xlen_t i = 0; i < n; ++i) {
      const Rcpp::String g = mafc_r::At(group, i);
      const std::string name = g == NA_STRING ? "NA" : std::string(g.get_cstring());
      try {
        if (mafc_r::At(tasks, i) == NA_STRING || ISNAN(mafc_r::At(correct, i)) ||
            ISNAN(mafc_r::At(trials, i))) {
          throw mafc::Error(mafc::ErrorKind::BadInput, "NA is not a count, task or K.");
        }
        const Task& t = mafc_r::FindTask(std::string(mafc_r::At(tasks, i)));
        KOption kk;
        if (!t.ElementK(kGiven, mafc_r::At(ks, i), kk)) {
          throw mafc::Error(mafc::ErrorKind::BadInput, "NA is not a K.");
        }
        counts.push_back({name, stats::CountFromReal(mafc_r::At(correct, i), "the number of correct answers"),
                          stats::CountFromReal(mafc_r::At(trials, i), "the number of trials"),
                          &t.Library(), t.CheckedK(kk)});
      } catch (const mafc::Error& e) {
        throw e.Prefixed("Group " + mafc::Echo(name) + ": ");
      }
      names.push_back(name);
      if (name == control) options.control = static_cast<std::size_t>(i);
    }
    if (!control.empty() && !options.control) {
      throw mafc::Error(mafc::ErrorKind::BadInput,
                        "The control '" + mafc::Echo(control) + "' is none of the groups.");
    }
    if (counts.empty()) throw mafc::Error(mafc::ErrorKind::BadInput, "A comparison needs at least two groups; got 0.");
    r = stats::ComparePairs(*counts.front().task, counts.front().k, counts, options);
  });
  const auto m = static_cast<R_xlen_t>(r.pairs.size());
  Rcpp::CharacterVector first(m), second(m);
  mafc_r::RecordColumns<stats::PairComparison> columns(mafc::records::kPairRecord, m, 2);
  for (R_xlen_t i = 0; i < m; ++i) {
    first[i] = names[static_cast<std::size_t>(r.pairs[i].first)];
    second[i] = names[static_cast<std::size_t>(r.pairs[i].second)];
    columns.Set(i, r.pairs[i]);
  }
  NamedColumns rows{{"group", first}, {"versus", second}};
  const NamedColumns results = columns.Named();
  rows.insert(rows.end(), results.begin(), results.end());
  Rcpp::CharacterVector letters(r.letters.begin(), r.letters.end());
  Rcpp::CharacterVector groupNames(names.begin(), names.end());
  return failures.Result(Rcpp::List::create(Rcpp::Named("pairs") = ListOf(rows),
                                            Rcpp::Named("letters") = letters,
                                            Rcpp::Named("groups") = groupNames));
}

// Pc, Pd and d' from `value` on the scale `scale` ("pc", "pd", "dprime"),
// with `se` (NA: none) carried by the delta method; recycled with K and the
// task.
// [[Rcpp::export(name = ".rescale")]]
Rcpp::List Rescale(Rcpp::NumericVector value, Rcpp::NumericVector se, bool seGiven,
                   Rcpp::NumericVector k, bool kGiven, Rcpp::CharacterVector task,
                   std::string scale, bool keepGoing) {
  const stats::Scale from = scale == "pc" ? stats::Scale::Pc
                            : scale == "pd" ? stats::Scale::Pd
                                            : stats::Scale::DPrime;
  const R_xlen_t n = mafc_r::RecycledLength({value.size(), se.size(), k.size(), task.size()});
  mafc_r::RecordColumns<stats::Rescaled> columns(mafc::records::kRescaleRecord, n, 0);
  Rcpp::CharacterVector taskOut(n, NA_STRING);
  Rcpp::NumericVector kOut = Column(n);
  mafc_r::Failures failures(keepGoing);
  mafc_r::TaskColumn tasks(task);
  mafc_r::ForEachElement(n, failures, [&](R_xlen_t i) {
    taskOut[i] = tasks.Name(i);
    kOut[i] = mafc_r::At(k, i);
    const double v = mafc_r::At(value, i);
    if (ISNAN(v) || tasks.IsNA(i)) return;
    const Task& t = tasks[i];
    KOption kk;
    if (!t.ElementK(kGiven, kOut[i], kk)) return;
    std::optional<double> error;
    if (seGiven && !ISNAN(mafc_r::At(se, i))) error = mafc_r::At(se, i);
    columns.Set(i, stats::Rescale(t.Library(), t.CheckedK(kk), from, v, error));
  });
  NamedColumns rows{{"task", taskOut}, {"k", kOut}};
  const NamedColumns results = columns.Named();
  rows.insert(rows.end(), results.begin(), results.end());
  return failures.Result(ListOf(rows));
}
