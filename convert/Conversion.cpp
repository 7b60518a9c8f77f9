#include "convert/Conversion.h"

#include "input/Missing.h"
#include "input/TaskK.h"

#include <cctype>
#include <cmath>

#include "table/InputText.h"
#include "convert/PreciseConversion.h"
#include "model/DPrimeSearch.h"
#include "model/Errors.h"
#include "model/UCalcPc.h"
#include "text/UNumText.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"

namespace mafc::convert {

using namespace mafc::table;
namespace {

// Scripts must not depend on the user's locale: the command line always reads
// and writes "." whatever the window would use.
constexpr char kSeparator = '.';

ConversionError InputError(const std::string& message) {
  return ConversionError(FailureKind::Input, message);
}

}  // namespace

const Choice<Model>& ModelChoice() {
  static const Choice<Model> choice(
      "model", {{"precise", Model::Precise, "double precision, any Pc in (0, 1)"},
                {"window", Model::Window, "the calculator window's model, bit for bit"}});
  return choice;
}

Extended ReadNumber(const std::string& what, const std::string& text) {
  try {
    return UNumText::StrToFloat(text, kSeparator);
  } catch (const EConvertError&) {
  }
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty()) throw InputError("The " + what + " value is empty.");
  // A text of the number's shape that the rule still rejects overflowed (or
  // had an exponent too long to read), which deserves its own sentence.
  const std::string shown = Echo(trimmed);
  if (HasNumberShape(text)) {
    throw InputError(what + " value '" + shown +
                     "' is outside the range of numbers this program reads "
                     "(about 1e-4951 to 1.19e4932 in magnitude).");
  }
  std::string withPoints = text;
  for (char& c : withPoints) {
    if (c == ',') c = kSeparator;
  }
  if (withPoints != text && HasNumberShape(withPoints)) {
    throw InputError(what + " value '" + shown +
                     "' is not a number; use '.' as the decimal separator.");
  }
  throw InputError(what + " value '" + shown + "' is not a number.");
}

namespace {

// "Floating point overflow" reads as "floating point overflow" inside a
// sentence of ours.
std::string Reason(const std::exception& e) {
  std::string reason = e.what();
  if (!reason.empty()) {
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  }
  while (!reason.empty() && reason.back() == '.') reason.pop_back();
  return reason;
}

ConversionError ModelError(const std::string& computed, std::int32_t k,
                           const std::string& given,
                           const std::string& valueText,
                           const std::string& reason) {
  return ConversionError(FailureKind::Arithmetic,
                         computed + " for K = " + std::to_string(k) + " and " +
                             given + " = " + Echo(valueText) +
                             " cannot be computed: " + reason + ".");
}

// The attainable bound with at least `digits` digits, and more where fewer
// would round it onto the wrong side of the rejected Pc ("Pc 0.99999999999 is
// above ... (1)" would read as nonsense).
std::string BoundText(Extended bound, Extended pc, bool pcBelow, int digits) {
  for (int p = digits; p <= 18; ++p) {
    const std::string text = FormatNumber(bound, p);
    const Extended shown = UNumText::StrToFloat(text, kSeparator);
    if (pcBelow ? shown > pc : shown < pc) return text;
  }
  return FormatNumber(bound, 18);
}

ConversionError OutOfRange(std::int32_t k, Extended pc,
                           const std::string& valueText,
                           const DPrimeSearch::Result& r, int digits) {
  const bool below = r.outcome == DPrimeSearch::Outcome::PcTooSmall;
  const char* relation = pc == r.limitPc ? " equals" : below ? " is below" : " is above";
  return ConversionError(
      FailureKind::OutOfRange,
      "Pc " + Echo(valueText) + relation + " the Pc at d' = " +
          FormatNumber(r.limitDPrime, digits) + " for K = " + std::to_string(k) +
          " (" + BoundText(r.limitPc, pc, below, digits) + "); only a Pc " +
          (below ? "above" : "below") + " it can be converted.");
}

}  // namespace

std::int32_t ReadWindowK(const std::string& text) {
  std::int32_t k = 0;
  try {
    k = UNumText::StrToInt(text);
  } catch (const EConvertError&) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) throw InputError("The K value is empty.");
    const std::string shown = Echo(trimmed);
    if (text.back() == ' ' && IsDecimalInteger(trimmed)) {
      throw InputError("K value '" + Echo(text) +
                       "' ends in a blank, which an integer may not.");
    }
    if (IsDecimalInteger(text)) {
      throw InputError("K value '" + shown +
                       "' is too large; K must be at most 2147483647.");
    }
    throw InputError("K value '" + shown +
                     "' is not an integer; the number of alternatives K "
                     "must be a whole number of at least 2.");
  }
  if (k < 2) {
    throw InputError("K = " + std::to_string(k) +
                     " is below 2; the number of alternatives K must be at "
                     "least 2.");
  }
  return k;
}

const mafc::tasks::Task& ReadTask(const std::string& text) {
  try {
    return mafc::tasks::FindTask(Trimmed(text));
  } catch (const mafc::Error& e) {
    throw ConversionError(FailureKind::Input, e);
  }
}

const mafc::tasks::Task& ReadRowTask(const std::string& text, const mafc::tasks::Task& fallback) {
  return Trimmed(text).empty() ? fallback : ReadTask(text);
}

mafc::tasks::KOption ReadTaskK(const mafc::tasks::Task& task, const std::string& text) {
  try {
    return mafc::input::ReadTaskK(task, text);
  } catch (const mafc::Error& e) {
    throw ConversionError(FailureKind::Input, e);
  }
}

std::int32_t ReadModelK(Model model, const std::string& text) {
  if (model == Model::Window) return ReadWindowK(text);
  try {
    return ReadK(text);
  } catch (const mafc::Error& e) {
    throw InputError(e.Message());
  }
}

Extended ReadDPrime(const std::string& text) { return ReadNumber("d'", text); }

Extended ReadPc(const std::string& text) {
  const Extended pc = ReadNumber("Pc", text);
  // Written as the negations so that no value slips through a comparison.
  if (!(pc > 0) || !(pc < 1)) {
    throw InputError("Pc " + Echo(Trimmed(text)) +
                     " is not strictly between 0 and 1.");
  }
  return pc;
}

Extended PcFor(std::int32_t k, Extended dPrime, const std::string& valueText) {
  Extended pc = 0;
  try {
    pc = UCalcPc::PcFromDPrime(k, dPrime);
  } catch (const std::exception& e) {
    throw ModelError("Pc", k, "d'", valueText, Reason(e));
  }
  if (!std::isfinite(pc)) {
    throw ModelError("Pc", k, "d'", valueText, "the model gave no finite number");
  }
  return pc;
}

Extended DPrimeFor(std::int32_t k, Extended pc, const std::string& valueText,
                   int digits) {
  DPrimeSearch::Result r;
  try {
    r = DPrimeSearch::DPrimeFromPcByScan(k, pc);
  } catch (const std::exception& e) {
    throw ModelError("d'", k, "Pc", valueText, Reason(e));
  }
  if (r.outcome != DPrimeSearch::Outcome::Solved) {
    throw OutOfRange(k, pc, valueText, r, digits);
  }
  if (!std::isfinite(r.dPrime)) {
    throw ModelError("d'", k, "Pc", valueText, "the model gave no finite number");
  }
  return r.dPrime;
}

std::string FormatNumber(Extended value, int digits) {
  return UNumText::FloatToStrF(value, UNumText::ffGeneral, digits, 0, kSeparator);
}

Converted Convert(const ConversionOptions& options, const std::string& kText,
                  const std::string& valueText) {
  try {
    const mafc::tasks::Task& task = mafc::tasks::TaskOrDefault(options.task);
    // A missing value, or a missing K of a task with K, leaves the result
    // empty without a failure (input/Missing.h).
    if (options.missingCells && (mafc::input::IsMissing(valueText) ||
                                 (task.TakesK() && mafc::input::IsMissing(kText)))) {
      return {};
    }
    const std::string shown = Trimmed(valueText);
    const bool toPc = options.direction == Direction::ToPc;
    if (options.model == Model::Precise) {
      const mafc::tasks::KOption k = ReadTaskK(task, kText);
      const double result =
          toPc ? PrecisePcFor(task, k, ReadPreciseDPrime(valueText), options.errorRate, shown,
                              options.tables)
               : PreciseDPrimeFor(task, k,
                                  options.errorRate ? ReadPreciseErrorRate(valueText)
                                                    : ReadPrecisePc(valueText),
                                  options.errorRate, shown, options.tables);
      return {FormatDouble(result, options.digits), {}, FailureKind::Input};
    }
    if (&task != &mafc::tasks::DefaultTask()) {
      throw InputError("The window's model computes m-AFC only, not the task " +
                       std::string(task.Name()) + "; use the precise model.");
    }
    const std::int32_t k = ReadModelK(options.model, kText);
    const Extended result = toPc ? PcFor(k, ReadDPrime(valueText), shown)
                                 : DPrimeFor(k, ReadPc(valueText), shown, options.digits);
    return {FormatNumber(result, options.digits), {}, FailureKind::Input};
  } catch (const ConversionError& e) {
    return {{}, e.Message(), e.Failure()};
  } catch (const std::exception& e) {
    // Nothing else is expected; still, one odd row must not end a batch.
    return {{}, std::string("Internal error: ") + e.what(), FailureKind::Arithmetic};
  }
}

Converted Convert(Direction direction, const std::string& kText,
                  const std::string& valueText, int digits) {
  return Convert({direction, Model::Window, false, digits, nullptr}, kText, valueText);
}

const char* InputColumn(Direction direction) {
  return direction == Direction::ToPc ? "dprime" : "pc";
}

const char* ResultColumn(Direction direction) {
  return direction == Direction::ToPc ? "pc" : "dprime";
}

const char* InputColumn(const ConversionOptions& options) {
  if (options.errorRate && options.direction == Direction::ToDPrime) return "error_rate";
  return InputColumn(options.direction);
}

const char* ResultColumn(const ConversionOptions& options) {
  if (options.errorRate && options.direction == Direction::ToPc) return "error_rate";
  return ResultColumn(options.direction);
}

}  // namespace mafc::convert
