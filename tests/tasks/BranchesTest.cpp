// Tasks whose values come from different formulas over different ranges of
// d' (a series near 0, an integral, a part left out far out): at every
// switch the two sides agree, Pc and 1 − Pc to their rounding after the
// slope's step across, the slope to 1e−12.  And the guessing rates that are
// not 1/m.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tasks/Task.h"

namespace mafc::tasks {
namespace {

struct Switch {
  const char* task;
  double at;
};

TEST(TasksBranches, ValuesMeetAtEverySwitch) {
  const Switch switches[] = {
      {"hexad", 0.5},  {"hexad", 16.0},
      {"two-out-of-five", 0.3},  {"two-out-of-five", 18.0},
      {"two-out-of-five-forgiving", 0.3},  {"two-out-of-five-forgiving", 18.0},
  };
  const double step = 1e-7;
  for (const Switch& s : switches) {
    SCOPED_TRACE(::testing::Message() << s.task << " at d' = " << s.at);
    const Task& task = FindTask(s.task);
    const PcValue below = task.Evaluate(s.at - step), above = task.Evaluate(s.at);
    const PcValue further = task.Evaluate(s.at + step);
    // Across the step the error rate falls by the slope times the step
    // (to 1e−6 of that change, the curvature's part), so a jump of more
    // than a few roundings shows.
    const double fall = above.slope * step;
    EXPECT_NEAR(below.errorRate - above.errorRate, fall,
                1e-6 * fall + 4e-16 * below.errorRate);
    EXPECT_NEAR(above.pc - below.pc, fall, 1e-6 * fall + 4e-16 * above.pc);
    // The slope changes alike over the step across and the next one.
    EXPECT_NEAR(above.slope / below.slope, further.slope / above.slope, 1e-12);
    EXPECT_NEAR(task.ExcessOverGuessing(s.at) / task.ExcessOverGuessing(s.at - step), 1.0,
                1e-12 + 2 * fall / task.ExcessOverGuessing(s.at));
  }
}

TEST(TasksBranches, GuessingRatesOfTwoOutOfFive) {
  const Task& plain = FindTask("two-out-of-five");
  const Task& forgiving = FindTask("two-out-of-five-forgiving");
  EXPECT_EQ(plain.GuessingFraction().numerator, 1);
  EXPECT_EQ(plain.GuessingFraction().denominator, 10);
  EXPECT_EQ(forgiving.GuessingFraction().numerator, 2);
  EXPECT_EQ(forgiving.GuessingFraction().denominator, 5);
  EXPECT_EQ(forgiving.GuessingRate(), 0.4);
  EXPECT_EQ(FindTask("hexad").GuessingRate(), 0.1);
  // The excess over 2/5 is formed exactly: Pc one ulp above 0.4 has a d'.
  EXPECT_GT(forgiving.DPrime(std::nextafter(0.4, 1.0)), 0.0);
  try {
    forgiving.DPrime(0.39);
    ADD_FAILURE() << "no error below the guessing rate";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("guessing rate 2/5 of the task two-out-of-five-forgiving"),
              std::string::npos) << e.what();
  }
  try {
    forgiving.DPrimeFromErrorRate(0.6);
    ADD_FAILURE() << "no error at 1 minus the guessing rate";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("1 minus the guessing rate 2/5"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace mafc::tasks
