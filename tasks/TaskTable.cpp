#include "tasks/TaskTable.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <utility>

namespace mafc::tasks {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr long double kPi = 3.141592653589793238462643383279502884L;
// The tails the tables reach: 1 − Pc (and m-AFC's Pc below chance) down to
// this, beyond which the exact engine answers.
constexpr double kSmallest = 1e-300;
// Newton on a piece: steps at most, and the step after which one more
// reaches rounding (convergence is quadratic).
constexpr int kMaxNewtonSteps = 12;
constexpr double kLastStep = 1e-9;

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

using Curve = TaskTable::Curve;
using Piece = TaskTable::Piece;
constexpr int kNodes = TaskTable::kNodes;
constexpr double kHalf = 0.5 * TaskTable::kWidth;

// p(x) = Σ a_j x^j by Estrin's scheme: pairs, then powers x², x⁴, x⁸, x¹⁶.
double Poly(const std::array<double, kNodes>& a, double x) {
  static_assert(kNodes == 17);
  const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
  const double p01 = a[0] + a[1] * x, p23 = a[2] + a[3] * x, p45 = a[4] + a[5] * x,
               p67 = a[6] + a[7] * x, p89 = a[8] + a[9] * x, p1011 = a[10] + a[11] * x,
               p1213 = a[12] + a[13] * x, p1415 = a[14] + a[15] * x;
  const double q0 = p01 + p23 * x2, q1 = p45 + p67 * x2, q2 = p89 + p1011 * x2,
               q3 = p1213 + p1415 * x2;
  const double r0 = q0 + q1 * x4, r1 = q2 + q3 * x4;
  return r0 + r1 * x8 + a[16] * (x8 * x8);
}

// p'(x) by Horner (the inverse only).
double PolyDerivative(const std::array<double, kNodes>& a, double x) {
  double s = kNodes - 1 > 0 ? (kNodes - 1) * a[kNodes - 1] : 0.0;
  for (int j = kNodes - 2; j >= 1; --j) s = s * x + j * a[static_cast<std::size_t>(j)];
  return s;
}

double At(const Curve& c, double x) { return c.middle * std::exp(Poly(c.a, x)); }

// The monomial coefficients on [−1, 1] of the polynomial through (x_j, y_j)
// at the Chebyshev nodes, through its Chebyshev coefficients, in long double.
std::array<double, kNodes> Fit(const std::array<long double, kNodes>& y) {
  constexpr int n = kNodes;
  std::array<long double, n> c{};
  for (int m = 0; m < n; ++m) {
    long double s = 0;
    for (int j = 0; j < n; ++j) s += y[static_cast<std::size_t>(j)] * std::cos(m * (2 * j + 1) * kPi / (2 * n));
    c[static_cast<std::size_t>(m)] = s * 2 / n;
  }
  c[0] /= 2;
  // T_m as monomials: T_{m+1} = 2x T_m − T_{m−1}.
  std::array<long double, n> previous{}, current{}, a{};
  previous[0] = 1;   // T_0
  current[1] = 1;    // T_1
  a[0] = c[0];
  for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(j)] += c[1] * current[static_cast<std::size_t>(j)];
  for (int m = 2; m < n; ++m) {
    std::array<long double, n> next{};
    for (int j = 0; j < n; ++j) {
      next[static_cast<std::size_t>(j)] = -previous[static_cast<std::size_t>(j)] +
                                          (j > 0 ? 2 * current[static_cast<std::size_t>(j - 1)] : 0);
    }
    for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(j)] += c[static_cast<std::size_t>(m)] * next[static_cast<std::size_t>(j)];
    previous = current;
    current = next;
  }
  std::array<double, n> out{};
  for (int j = 0; j < n; ++j) out[static_cast<std::size_t>(j)] = static_cast<double>(a[static_cast<std::size_t>(j)]);
  return out;
}

// The bound a table's value is held to against the exact engine's: `bound`,
// or where the engine's own is looser, three times it.  The engines form a
// value far below 1 as the exponential of a sum of logarithms, and each
// rounding of a logarithm of magnitude L costs L units of rounding of the
// value: their own bound there is 3·L·2⁻⁵³ (1 − Pc = 1e−300: 2.3e−13), above
// 1e−13 once L > 270, values below 1e−44, and the table is held to 9·L·2⁻⁵³.
double EngineBound(double bound, double exact) {
  if (!(bound > 0)) return 0;  // a bound of 0 (the tests' forced failure) allows nothing
  const double own = 3.0 * std::fabs(std::log(std::fabs(exact))) * 0x1p-53;
  return std::max(bound, 3.0 * own);
}

double RelativeError(double got, double exact) {
  if (got == exact) return 0;
  return std::fabs(got - exact) / std::fabs(exact);
}

}  // namespace

struct TaskTable::Slot {
  std::atomic<int> state{0};  // 0 not built, 1 verified, 2 failed
  std::unique_ptr<Piece> piece;
};

TaskTable::TaskTable(const Task& task, KOption k, TableBounds bounds)
    : task_(task),
      k_(task.TakesK() ? KOption(task.CheckK(k)) : (task.CheckK(k), std::nullopt)),
      bounds_(bounds),
      symmetric_(task.Support() == DPrimeSupport::NonNegative),
      guess_(task.GuessingRate(k_)) {
  const double start = CpuSeconds();
  const double hi = task.DPrimeFromErrorRate(kSmallest, k_);
  const double lo = symmetric_ ? 0.0 : task.DPrime(kSmallest, k_);
  lo_ = symmetric_ ? 0.0 : std::ceil(lo / kWidth) * kWidth;
  count_ = static_cast<std::size_t>(std::max(0.0, std::floor((hi - lo_) / kWidth)));
  hi_ = lo_ + static_cast<double>(count_) * kWidth;
  slots_ = std::make_unique<Slot[]>(count_);
  ends_ = std::make_unique<End[]>(count_ + 1);
  report_.pieces = count_;
  report_.buildSeconds = CpuSeconds() - start;
}

TaskTable::~TaskTable() = default;

bool TaskTable::Inside(double d, std::size_t& i) const {
  if (!(d > lo_ && d < hi_)) return false;
  i = std::min(count_ - 1, static_cast<std::size_t>((d - lo_) / kWidth));
  return true;
}

const Piece* TaskTable::PieceAt(std::size_t i) const {
  Slot& slot = slots_[i];
  const int state = slot.state.load(std::memory_order_acquire);
  if (state == 1) return slot.piece.get();
  if (state == 2) return nullptr;
  std::lock_guard lock(mutex_);
  if (slot.state.load(std::memory_order_relaxed) == 0) {
    const double start = CpuSeconds();
    const double middle = lo_ + (static_cast<double>(i) + 0.5) * kWidth;
    // The three curves' exact values at d: 1 − Pc, Pc or the excess over
    // d², the slope (over d).  The excess is 1 − p_g − (1 − Pc) once 1 − Pc
    // is at most ¼ (no digit lost), and asked of the task before.
    struct Exact {
      PcValue v;
      double error, main, slope;
    };
    const auto exact = [&](double d) {
      Exact e{task_.Evaluate(d, k_), 0, 0, 0};
      e.error = e.v.errorRate;
      if (symmetric_) {
        const double excess = e.v.errorRate <= 0.25 ? (1.0 - guess_) - e.v.errorRate
                                                    : task_.ExcessOverGuessing(d, k_);
        e.main = excess / (d * d);
        e.slope = e.v.slope / d;
      } else {
        e.main = e.v.pc;
        e.slope = e.v.slope;
      }
      return e;
    };
    auto piece = std::make_unique<Piece>();
    bool ok = true;
    try {
      const Exact mid = exact(middle);
      const auto setMiddle = [&](Curve& c, double value) {
        if (!(value > 0 && std::isfinite(value))) ok = false;
        c.middle = value;
        c.logMiddle = std::log(value);
      };
      setMiddle(piece->error, mid.error);
      setMiddle(piece->main, mid.main);
      setMiddle(piece->slope, mid.slope);
      std::array<long double, kNodes> ye{}, ym{}, ys{};
      for (int j = 0; ok && j < kNodes; ++j) {
        const double x = static_cast<double>(std::cos((2 * j + 1) * kPi / (2 * kNodes)));
        const Exact e = exact(middle + kHalf * x);
        if (!(e.error > 0 && e.main > 0 && e.slope > 0)) ok = false;
        ye[static_cast<std::size_t>(j)] = std::log(static_cast<long double>(e.error) / mid.error);
        ym[static_cast<std::size_t>(j)] = std::log(static_cast<long double>(e.main) / mid.main);
        ys[static_cast<std::size_t>(j)] = std::log(static_cast<long double>(e.slope) / mid.slope);
      }
      if (ok) {
        piece->error.a = Fit(ye);
        piece->main.a = Fit(ym);
        piece->slope.a = Fit(ys);
      }
      // The checks: the extrema of T₁₇, between the nodes and at the ends.
      for (int j = 0; ok && j <= kNodes; ++j) {
        const double x = static_cast<double>(std::cos(j * kPi / kNodes));
        const double d = middle + kHalf * x;
        if (d <= 0 && symmetric_) continue;  // d' = 0 is the exact engine's
        const Exact e = exact(d);
        const double error = At(piece->error, x);
        const double main = At(piece->main, x);
        const double pc = error <= 0.5 ? 1.0 - error : symmetric_ ? guess_ + d * d * main : main;
        const double slope = At(piece->slope, x) * (symmetric_ ? d : 1.0);
        // Relative to what each bound allows at this point (see EngineBound).
        // The excess (symmetric tasks) to the bound, or where the engine
        // forms it from Pc (match-to-sample) to that subtraction's rounding.
        const double mainError =
            symmetric_ ? std::fabs(main - e.main) * d * d /
                             std::max(EngineBound(bounds_.value, e.main) * e.main * d * d,
                                      bounds_.value > 0 ? 4 * 0x1p-53 * e.v.pc : 0.0)
                       : RelativeError(main, e.main) / EngineBound(bounds_.value, e.main);
        const double value = std::max({RelativeError(pc, e.v.pc) / EngineBound(bounds_.value, e.v.pc),
                                       RelativeError(error, e.v.errorRate) /
                                           EngineBound(bounds_.value, e.v.errorRate),
                                       mainError});
        const double slopeError =
            RelativeError(slope, e.v.slope) / EngineBound(bounds_.slope, e.v.slope);
        report_.worstValue = std::max(report_.worstValue, value * bounds_.value);
        report_.worstSlope = std::max(report_.worstSlope, slopeError * bounds_.slope);
        if (!(value <= 1 && slopeError <= 1)) ok = false;
      }
    } catch (const std::exception&) {
      ok = false;  // the exact engine refused a point: it answers the piece
    }
    report_.buildSeconds += CpuSeconds() - start;
    if (ok) {
      slot.piece = std::move(piece);
      ++report_.built;
      slot.state.store(1, std::memory_order_release);
    } else {
      ++report_.failed;
      slot.state.store(2, std::memory_order_release);
    }
  }
  return slot.state.load(std::memory_order_relaxed) == 1 ? slot.piece.get() : nullptr;
}

PcValue TaskTable::Evaluate(double dprime) const {
  const double d = symmetric_ ? std::fabs(dprime) : dprime;
  std::size_t i = 0;
  if (!Inside(d, i)) return task_.Evaluate(dprime, k_);
  const Piece* piece = PieceAt(i);
  if (!piece) return task_.Evaluate(dprime, k_);
  const double x = (d - (lo_ + (static_cast<double>(i) + 0.5) * kWidth)) / kHalf;
  const double error = At(piece->error, x);
  const double pc = error <= 0.5                ? 1.0 - error
                    : symmetric_               ? guess_ + d * d * At(piece->main, x)
                                               : At(piece->main, x);
  double slope = At(piece->slope, x);
  if (symmetric_) slope *= dprime < 0 ? -d : d;
  return {pc, error, slope};
}

double TaskTable::Pc(double dprime) const {
  const double d = symmetric_ ? std::fabs(dprime) : dprime;
  std::size_t i = 0;
  if (!Inside(d, i)) return task_.Pc(dprime, k_);
  const Piece* piece = PieceAt(i);
  if (!piece) return task_.Pc(dprime, k_);
  const double x = (d - (lo_ + (static_cast<double>(i) + 0.5) * kWidth)) / kHalf;
  const double error = At(piece->error, x);
  if (error <= 0.5) return 1.0 - error;
  return symmetric_ ? guess_ + d * d * At(piece->main, x) : At(piece->main, x);
}

double TaskTable::ErrorRate(double dprime) const {
  const double d = symmetric_ ? std::fabs(dprime) : dprime;
  std::size_t i = 0;
  if (!Inside(d, i)) return task_.ErrorRate(dprime, k_);
  const Piece* piece = PieceAt(i);
  if (!piece) return task_.ErrorRate(dprime, k_);
  return At(piece->error, (d - (lo_ + (static_cast<double>(i) + 0.5) * kWidth)) / kHalf);
}

double TaskTable::PcSlope(double dprime) const {
  const double d = symmetric_ ? std::fabs(dprime) : dprime;
  std::size_t i = 0;
  if (!Inside(d, i)) return task_.PcSlope(dprime, k_);
  const Piece* piece = PieceAt(i);
  if (!piece) return task_.PcSlope(dprime, k_);
  const double slope =
      At(piece->slope, (d - (lo_ + (static_cast<double>(i) + 0.5) * kWidth)) / kHalf);
  return symmetric_ ? slope * (dprime < 0 ? -d : d) : slope;
}

// The logarithms of 1 − Pc and of Pc or the excess at the start of piece i
// (i = count_: the end of the last), from the exact engine on first use.
// Two threads may both compute one: they store the same values.
std::pair<double, double> TaskTable::LogsAtEnd(std::size_t i) const {
  End& end = ends_[i];
  if (!end.ready.load(std::memory_order_acquire)) {
    const double d = lo_ + static_cast<double>(i) * kWidth;
    const PcValue v = task_.Evaluate(d, k_);
    end.logError.store(std::log(v.errorRate), std::memory_order_relaxed);
    end.logMain.store(symmetric_ ? (d == 0 ? -std::numeric_limits<double>::infinity()
                                           : std::log(task_.ExcessOverGuessing(d, k_)))
                                 : std::log(v.pc),
                      std::memory_order_relaxed);
    end.ready.store(true, std::memory_order_release);
  }
  return {end.logError.load(std::memory_order_relaxed), end.logMain.load(std::memory_order_relaxed)};
}

double TaskTable::Solve(double target, bool onError) const {
  if (!(target > 0) || count_ == 0) return kNaN;
  const auto ends = [&](std::size_t i) {
    const auto [logError, logMain] = LogsAtEnd(i);
    return onError ? logError : logMain;
  };
  const double logTarget = std::log(target);
  // Error rates fall with d', Pc and the excess rise.
  const auto before = [&](double value) { return onError ? value > logTarget : value < logTarget; };
  if (!before(ends(0)) || before(ends(count_))) return kNaN;
  std::size_t a = 0, b = count_;  // before(ends(a)), !before(ends(b))
  while (b - a > 1) {
    const std::size_t m = (a + b) / 2;
    (before(ends(m)) ? a : b) = m;
  }
  const double endA = ends(a), endB = ends(a + 1);
  const Piece* piece = PieceAt(a);
  if (!piece) return kNaN;
  const Curve& curve = onError ? piece->error : piece->main;
  const double left = lo_ + static_cast<double>(a) * kWidth;
  const double middle = left + kHalf;
  const bool onExcess = symmetric_ && !onError;
  // From the point where the logarithm interpolated between the piece's
  // ends meets the target; on the excess's first piece (from d' = 0, where
  // the excess grows like d'²) in u = log d' from the excess over d'² at the
  // middle, elsewhere in d'.  Newton converges quadratically: after a step
  // below kLastStep of d' what remains is far below rounding.
  const bool inLogD = onExcess && a == 0;
  double d = inLogD ? std::exp(0.5 * (logTarget - curve.logMiddle))
                    : left + kWidth * (logTarget - endA) / (endB - endA);
  if (!(d > left && d < left + kWidth)) d = middle;
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const double x = (d - middle) / kHalf;
    const double logD = onExcess ? std::log(d) : 0.0;
    const double g = curve.logMiddle + Poly(curve.a, x) + 2.0 * logD - logTarget;
    const double slope = PolyDerivative(curve.a, x) / kHalf + (onExcess ? 2.0 / d : 0.0);
    double next = inLogD ? d * std::exp(-g / (slope * d)) : d - g / slope;
    if (!std::isfinite(next)) return kNaN;
    // Within the piece (and above 0 on the excess, whose first piece starts there).
    next = std::clamp(next, onExcess ? std::max(left, std::nextafter(0.0, 1.0)) : left,
                      left + kWidth);
    if (std::fabs(next - d) <= kLastStep * std::fabs(d)) return next;
    d = next;
  }
  return kNaN;
}

double TaskTable::DPrime(double pc) const {
  if (!(pc > 0 && pc < 1)) return task_.DPrime(pc, k_);
  double d = kNaN;
  if (symmetric_) {
    const Task::Fraction g = task_.GuessingFraction(k_);
    const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
    const double excess = std::fma(pc, m, -n) / m;
    if (!(excess > 0) || pc == guess_) return task_.DPrime(pc, k_);  // its sentence
    const double errorRate = 1.0 - pc;
    d = pc >= 0.5 && errorRate < excess ? Solve(errorRate, true) : Solve(excess, false);
  } else {
    d = pc > 0.5 ? Solve(1.0 - pc, true) : Solve(pc, false);
  }
  return std::isnan(d) ? task_.DPrime(pc, k_) : d;
}

double TaskTable::DPrimeFromErrorRate(double errorRate) const {
  if (!(errorRate > 0 && errorRate < 1)) return task_.DPrimeFromErrorRate(errorRate, k_);
  double d = kNaN;
  if (symmetric_) {
    const Task::Fraction g = task_.GuessingFraction(k_);
    const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
    const double excess = std::fma(-errorRate, m, m - n) / m;
    if (!(excess > 0) || errorRate == 1.0 - guess_) return task_.DPrimeFromErrorRate(errorRate, k_);
    d = errorRate < excess ? Solve(errorRate, true) : Solve(excess, false);
  } else {
    d = errorRate < 0.5 ? Solve(errorRate, true) : Solve(1.0 - errorRate, false);
  }
  return std::isnan(d) ? task_.DPrimeFromErrorRate(errorRate, k_) : d;
}

void TaskTable::BuildAll() const {
  for (std::size_t i = 0; i < count_; ++i) PieceAt(i);
}

TableReport TaskTable::Report() const {
  std::lock_guard lock(mutex_);
  return report_;
}

const TaskTable* SharedTable(const Task& task, KOption k) {
  const std::int64_t checked = task.CheckK(k);
  struct Entry {
    std::unique_ptr<TaskTable> table;
    bool refused = false;
  };
  static std::mutex mutex;
  static std::map<std::pair<const Task*, std::int64_t>, Entry> tables;
  std::lock_guard lock(mutex);
  Entry& entry = tables[{&task, checked}];
  if (!entry.table && !entry.refused) {
    try {
      entry.table = std::make_unique<TaskTable>(task, k);
    } catch (const std::exception&) {
      entry.refused = true;  // the range's ends could not be found: no table
    }
  }
  return entry.table.get();
}

namespace {

// The table this thread used last: arrays ask for one (task, K) many times.
const TaskTable* TableOf(const Task& task, KOption k) {
  struct Last {
    const Task* task = nullptr;
    KOption k;
    const TaskTable* table = nullptr;
  };
  thread_local Last last;
  if (last.task != &task || last.k != k) {
    last.table = SharedTable(task, k);
    last.task = &task;
    last.k = k;
  }
  return last.table;
}

}  // namespace

PcValue TabledEvaluate(const Task& task, KOption k, double dprime) {
  const TaskTable* t = TableOf(task, k);
  return t ? t->Evaluate(dprime) : task.Evaluate(dprime, k);
}
double TabledPc(const Task& task, KOption k, double dprime) {
  const TaskTable* t = TableOf(task, k);
  return t ? t->Pc(dprime) : task.Pc(dprime, k);
}
double TabledErrorRate(const Task& task, KOption k, double dprime) {
  const TaskTable* t = TableOf(task, k);
  return t ? t->ErrorRate(dprime) : task.ErrorRate(dprime, k);
}
double TabledPcSlope(const Task& task, KOption k, double dprime) {
  const TaskTable* t = TableOf(task, k);
  return t ? t->PcSlope(dprime) : task.PcSlope(dprime, k);
}
double TabledDPrime(const Task& task, KOption k, double pc) {
  const TaskTable* t = TableOf(task, k);
  return t ? t->DPrime(pc) : task.DPrime(pc, k);
}
double TabledDPrimeFromErrorRate(const Task& task, KOption k, double errorRate) {
  const TaskTable* t = TableOf(task, k);
  return t ? t->DPrimeFromErrorRate(errorRate) : task.DPrimeFromErrorRate(errorRate, k);
}

}  // namespace mafc::tasks
