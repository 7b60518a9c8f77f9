// Conversions on the precise engine (precise/Precise.h), as the command line
// does them: values read by the one grammar of real numbers that every
// command uses (stats/RealText.h), to the nearest double, the
// engine's OutOfRange sentences passed on as they are, and results shown
// correctly rounded to at most 17 significant digits in the same layout as
// the window's numbers.
#pragma once

#include <cstdint>
#include <string>

#include "convert/NumberText.h"
#include "tasks/Task.h"

namespace mafc::convert {

// Readers: throw ConversionError(Input) for a text that grammar rejects
// (with its sentences, naming the "d' value", "Pc value" or "error rate
// value"), for a magnitude beyond the double range, and for a Pc or error
// rate that is not strictly between 0 and 1 once held as a double
// (0.99999999999999999 rounds to 1: its error rate can still be given).
double ReadPreciseDPrime(const std::string& text);
double ReadPrecisePc(const std::string& text);
double ReadPreciseErrorRate(const std::string& text);

// The task on the precise engine, with its errors as sentences: an input
// the task refuses (a Pc at or below its guessing rate, a K out of its range)
// as ConversionError(Input) with the task's own sentence.  `valueText` names
// the input in a message.  PrecisePcFor gives 1 − Pc when `errorRate` is set;
// PreciseDPrimeFor reads `value` as 1 − Pc when it is set.  With `tables`
// the verified tables answer (tasks/TaskTable.h: batches and long lists),
// without them the exact engine.
double PrecisePcFor(const mafc::tasks::Task& task, mafc::tasks::KOption k, double dPrime,
                    bool errorRate, const std::string& valueText, bool tables = false);
double PreciseDPrimeFor(const mafc::tasks::Task& task, mafc::tasks::KOption k, double value,
                        bool errorRate, const std::string& valueText, bool tables = false);

}  // namespace mafc::convert
