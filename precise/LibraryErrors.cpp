// The handlers Boost.Math calls when a special function cannot give a value
// (the user_error policies set for the whole project in CMakeLists.txt): each
// throws mafc::Error with a sentence of ours, so that no library message and
// no exception of another type reaches a user, and a table or a batch reports
// the failure in its row as it does any other.  Boost's own message names its
// internal function and is of no use to a reader; it is left out.
//
// The handlers are templates Boost declares and we define, instantiated here
// for the types the project computes in.
#include <boost/math/policies/error_handling.hpp>

#include <mafc/errors/Error.h>

namespace boost::math::policies {
namespace {

[[noreturn]] void Throw(mafc::ErrorKind kind, const char* sentence, mafc::ErrorReason reason) {
  throw mafc::Error(kind, sentence, reason);
}

[[noreturn]] void OutsideDomain() {
  Throw(mafc::ErrorKind::LimitReached,
        "The calculation asked a special function for a value outside its domain: these "
        "inputs are beyond what it can be computed for.",
        "library_domain");
}

[[noreturn]] void Overflow() {
  Throw(mafc::ErrorKind::LimitReached,
        "The calculation went beyond the range of floating-point numbers: these inputs are "
        "beyond what it can be computed for.",
        "library_overflow");
}

[[noreturn]] void NotEvaluated() {
  Throw(mafc::ErrorKind::NoConvergence,
        "A special function did not converge for the values this calculation asked of it.",
        "library_evaluation");
}

}  // namespace

template <class T>
T user_domain_error(const char*, const char*, const T&) {
  OutsideDomain();
}
template <class T>
T user_pole_error(const char*, const char*, const T&) {
  OutsideDomain();
}
template <class T>
T user_overflow_error(const char*, const char*, const T&) {
  Overflow();
}
template <class T>
T user_evaluation_error(const char*, const char*, const T&) {
  NotEvaluated();
}
template <class T, class TargetType>
T user_rounding_error(const char*, const char*, const T&, const TargetType&) {
  Overflow();  // a value too large for the integer type asked for
}

#define MAFC_ROUNDING_ERROR(T, U) \
  template T user_rounding_error<T, U>(const char*, const char*, const T&, const U&);
#define MAFC_LIBRARY_ERRORS(T)                                             \
  template T user_domain_error<T>(const char*, const char*, const T&);    \
  template T user_pole_error<T>(const char*, const char*, const T&);      \
  template T user_overflow_error<T>(const char*, const char*, const T&);  \
  template T user_evaluation_error<T>(const char*, const char*, const T&); \
  MAFC_ROUNDING_ERROR(T, int)                                              \
  MAFC_ROUNDING_ERROR(T, long)                                             \
  MAFC_ROUNDING_ERROR(T, long long)                                        \
  MAFC_ROUNDING_ERROR(T, unsigned)                                         \
  MAFC_ROUNDING_ERROR(T, unsigned long)                                    \
  MAFC_ROUNDING_ERROR(T, unsigned long long)                               \
  MAFC_ROUNDING_ERROR(T, float)                                            \
  MAFC_ROUNDING_ERROR(T, double)                                           \
  MAFC_ROUNDING_ERROR(T, long double)
MAFC_LIBRARY_ERRORS(float)
MAFC_LIBRARY_ERRORS(double)
MAFC_LIBRARY_ERRORS(long double)
// Some functions report with the integer type of an argument (an order, a
// number of terms).
#define MAFC_INTEGER_ERRORS(T)                                             \
  template T user_domain_error<T>(const char*, const char*, const T&);    \
  template T user_pole_error<T>(const char*, const char*, const T&);      \
  template T user_overflow_error<T>(const char*, const char*, const T&);  \
  template T user_evaluation_error<T>(const char*, const char*, const T&);
MAFC_INTEGER_ERRORS(int)
MAFC_INTEGER_ERRORS(unsigned)
MAFC_INTEGER_ERRORS(long)
MAFC_INTEGER_ERRORS(unsigned long)
MAFC_INTEGER_ERRORS(long long)
MAFC_INTEGER_ERRORS(unsigned long long)
#undef MAFC_INTEGER_ERRORS
#undef MAFC_LIBRARY_ERRORS
#undef MAFC_ROUNDING_ERROR

}  // namespace boost::math::policies
