// Boost.Math's failures reach every caller as the one error type with a
// sentence of ours (precise/LibraryErrors.cpp), whatever function and type
// they come from: an overflow, a value outside a domain, a root search whose
// ends do not bracket a root.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/round.hpp>
#include <boost/math/tools/roots.hpp>

#include <mafc/errors/Error.h>

namespace {

struct Case {
  const char* what;
  std::function<void()> call;
  mafc::ErrorKind kind;
  const char* reason;
};

TEST(LibraryErrors, BoostFailuresAreTheOneErrorTypeWithOurSentence) {
  const Case cases[] = {
      {"tgamma overflow", [] { (void)boost::math::tgamma(1000.0); },
       mafc::ErrorKind::LimitReached, "library_overflow"},
      {"long double tgamma overflow", [] { (void)boost::math::tgamma(5000.0L); },
       mafc::ErrorKind::LimitReached, "library_overflow"},
      {"erf_inv outside its domain", [] { (void)boost::math::erf_inv(2.0); },
       mafc::ErrorKind::LimitReached, "library_domain"},
      {"tgamma at a pole", [] { (void)boost::math::tgamma(-2.0); },
       mafc::ErrorKind::LimitReached, "library_domain"},
      {"lround beyond long", [] { (void)boost::math::lround(1e300); },
       mafc::ErrorKind::LimitReached, "library_overflow"},
      {"toms748 without a bracket",
       [] {
         std::uintmax_t steps = 50;
         (void)boost::math::tools::toms748_solve([](double x) { return x * x + 1; }, 0.0, 1.0,
                                                 boost::math::tools::eps_tolerance<double>(40),
                                                 steps);
       },
       mafc::ErrorKind::LimitReached, "library_domain"},
      {"a series that does not converge",
       [] {
         (void)boost::math::policies::raise_evaluation_error<double>(
             "f", "series did not converge at %1%", 1.0, boost::math::policies::policy<>());
       },
       mafc::ErrorKind::NoConvergence, "library_evaluation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const mafc::Error& e) {
      EXPECT_EQ(e.Kind(), c.kind);
      EXPECT_EQ(e.Reason(), c.reason);
      const std::string message = e.Message();
      EXPECT_EQ(message.find("boost"), std::string::npos) << message;
      EXPECT_EQ(message.back(), '.');
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a library exception: " << e.what();
    }
  }
}

}  // namespace
