// Checks of the arguments, throwing an OutOfRange error with a sentence that names
// the value.
#pragma once

#include <cstdint>
#include <string>

#include <mafc/errors/ShortestText.h>

namespace mafc::precise {

void CheckK(std::int64_t k);
void CheckDPrime(double dprime);
// `what` names the quantity at the start of the sentence ("Pc", "The error
// rate").
void CheckProbability(const char* what, double p);

// The values named in error sentences are written by the one writer of
// numbers in sentences.
using mafc::ShortestText;

}  // namespace mafc::precise
