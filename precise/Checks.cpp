#include "precise/Checks.h"

#include <charconv>
#include <cmath>
#include <string>

#include "precise/Precise.h"

namespace mafc::precise {

void CheckK(std::int64_t k) {
  if (k < 2 || k > kMaxK)
    throw Error(ErrorKind::OutOfRange, "K must be an integer from 2 to 2147483647; got " +
                      std::to_string(k) + ".", "k_outside_engine", {{"k", std::to_string(k)}});
}

void CheckDPrime(double dprime) {
  if (std::isnan(dprime)) throw Error(ErrorKind::OutOfRange, "d' must be a number; got NaN.", "dprime_nan");
}

void CheckProbability(const char* what, double p) {
  if (!(p > 0.0 && p < 1.0))
    throw Error(ErrorKind::OutOfRange, std::string(what) + " " + ShortestText(p) +
                      " is not strictly between 0 and 1.", "probability_outside",
                {{"what", what}, {"value", ShortestText(p)}});
}

}  // namespace mafc::precise
